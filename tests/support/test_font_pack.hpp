// The committed Latin and Japanese subsets as the font pack `test-fonts`,
// with an en-US locale overlay whose fonts come from it, so render tests
// never depend on the fonts a machine has installed.
#pragma once

#include <filesystem>

#include "support/temp_dir.hpp"

namespace vornask::testing {

class TestFontPack {
 public:
  TestFontPack() {
    const auto fonts = std::filesystem::path(VORNASK_TEST_DATA) / "text" / "fonts";
    const auto pack = dir_.dir("fonts/test-fonts");
    std::filesystem::copy_file(fonts / "NotoSans-latin-subset.ttf", pack / "latin.ttf");
    std::filesystem::copy_file(fonts / "NotoSansCJKjp-subset.otf", pack / "cjk.otf");
    dir_.write("fonts/test-fonts/manifest.yml",
               "version: 1\nlicense: OFL-1.1\nredistributable: true\nfaces:\n"
               "  - {id: latin, file: latin.ttf, "
               "sha256: a23c5105b7d0a13b27a2d09eaabc76308928d5553aed16f3189d3018e0f2d4aa}\n"
               "  - {id: cjk, file: cjk.otf, "
               "sha256: 2d7e999e6e97db8ae2cc3984f7539b02c94c9c7bf6377989631f2389c8838d04}\n");
    dir_.write("locale/en-us.yml", "id: en-US\nfonts: {uses: [test-fonts], default: latin, fallback: [cjk]}\n");
  }

  std::filesystem::path font_dir() const { return dir_.path() / "fonts"; }
  std::filesystem::path locale_dir() const { return dir_.path() / "locale"; }

 private:
  TempDir dir_;
};

}  // namespace vornask::testing
