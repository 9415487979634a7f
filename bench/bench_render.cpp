// The document calls on the benchmark invoice, through the C interface in
// this process: validate, render and preview for 1,000 to 20,000 lines, and
// validate of a 1 MiB template. Each case reports its peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/invoice.hpp"
#include "vornask.h"

namespace {

namespace vb = vornask::bench;

using Call = int32_t (*)(const uint8_t*, size_t, VornaskResult**);

std::string error_of(const VornaskResult* r) {
  const uint8_t* data = nullptr;
  size_t len = 0;
  if (r != nullptr && vornask_result_error_json(r, &data, &len) == 0 && data != nullptr) {
    return std::string(reinterpret_cast<const char*>(data), len);
  }
  return "the call failed";
}

void run(benchmark::State& state, Call call, const std::string& request) {
  vb::reset_peak_rss();
  const auto* bytes = reinterpret_cast<const uint8_t*>(request.data());
  for (auto _ : state) {
    VornaskResult* result = nullptr;
    const int32_t status = call(bytes, request.size(), &result);
    uint32_t success = 0;
    if (status != 0 || vornask_result_success(result, &success) != 0 || success == 0) {
      state.SkipWithError(error_of(result).c_str());
      vornask_result_free(result);
      break;
    }
    benchmark::DoNotOptimize(result);
    vornask_result_free(result);
  }
  state.counters["peak_rss_MiB"] = vb::peak_rss_mib();
  state.counters["request_MiB"] = static_cast<double>(request.size()) / (1 << 20);
}

std::string invoice_request(std::size_t lines, bool preview) {
  return vb::request_json({vb::invoice_template(), vb::invoice_definitions(), vb::invoice_params(lines), preview});
}

void BM_Validate(benchmark::State& state) {
  run(state, vornask_validate, invoice_request(static_cast<std::size_t>(state.range(0)), false));
}

void BM_ValidateTemplate1MiB(benchmark::State& state) {
  run(state, vornask_validate,
      vb::request_json({vb::large_template(1 << 20), vb::invoice_definitions(), vb::invoice_params(1), false}));
}

void BM_Render(benchmark::State& state) {
  run(state, vornask_render, invoice_request(static_cast<std::size_t>(state.range(0)), false));
}

void BM_PreviewPage1(benchmark::State& state) {
  run(state, vornask_preview, invoice_request(static_cast<std::size_t>(state.range(0)), true));
}

// With --benchmark_repetitions, the spread next to the median.
benchmark::internal::Benchmark* spread(benchmark::internal::Benchmark* b) {
  return b->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace

BENCHMARK(BM_Validate)->Arg(1000)->Arg(5000)->Arg(20000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_ValidateTemplate1MiB)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_Render)->Arg(1000)->Arg(5000)->Arg(20000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_PreviewPage1)->Arg(1000)->Apply([](auto* b) { spread(b); });
