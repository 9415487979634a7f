// vornask-author as users run it, on copies of the reference documentation:
// exit status, the exact lines on stdout and stderr, and what it writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/reference/annotations.hpp"
#include "authoring/reference/catalog.hpp"
#include "support/temp_dir.hpp"
#include "platform/yaml/write.hpp"

// Runs the command-line program as a child process and compares its exit status, stdout and stderr
// with expected text. Each test gets a new fixture that copies the reference pages into a
// temporary directory, so edits stay away from the originals. A test typically plants a change
// with edit() or spill(), starts the program through run(), spec() or pages(), and then looks at
// the files again. In these cases status 0 is success, 1 goes with findings on stdout, and 2 goes
// with a refusal on stderr.
extern char** environ;

namespace vornask::author {
namespace {

namespace fs = std::filesystem;
namespace ref = authoring::reference;
using Lines = std::vector<std::string>;

// The status stays -1 when the program could not be started or did not exit normally, so it can't
// be confused with an exit code of 0 to 255.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a comparison with "" does not prove
// that the file exists.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// written out before a child process can read it.
void spill(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// "a\nb\n" and "a\nb" both give two lines, and empty text gives none; tests that care about the
// final newline compare the raw string instead.
Lines lines_of(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class AuthorCli : public ::testing::Test {
 public:
  // Copying for every test lets each one damage the pages without affecting the next.
  AuthorCli() : docs_(tree_.dir("reference")) {
    for (const auto& entry : fs::directory_iterator(VORNASK_REFERENCE_DOCS)) {
      fs::copy_file(entry.path(), docs_ / entry.path().filename());
    }
  }

  fs::path doc(const std::string& name) const { return docs_ / name; }

  // Changes only the first occurrence. The assertion makes a test fail when the reference text has
  // moved on and the planted change no longer applies; it returns from this helper, not from the
  // calling test.
  void edit(const std::string& name, const std::string& from, const std::string& to) const {
    std::string text = slurp(doc(name));
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    spill(doc(name), text);
  }

  // Sends stdout and stderr to files instead of pipes, so a child with much output cannot block on
  // a full pipe while the parent waits. Each run truncates both files, and they are read after the
  // wait, when the child's output is complete.
  Outcome run(std::vector<std::string> args) const {
    const fs::path out = tree_.path() / "stdout";
    const fs::path err = tree_.path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program path becomes argv[0]. It has to be inserted before the pointers are collected,
    // because growing the vector would move the strings they point into.
    args.insert(args.begin(), VORNASK_AUTHOR);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, VORNASK_AUTHOR, &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A child killed by a signal has no exit code and is reported as -1.
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // The check flag matters only for "generate"; any other command name runs the tables audit.
  Outcome spec(const std::string& command, bool check = false) const {
    if (command == "generate") {
      return check ? run({"tables", "generate", "--check", doc("tables.yml")}) : run({"tables", "generate", doc("tables.yml")});
    }
    return run({"tables", "audit", doc("tables.yml")});
  }

  Outcome pages() const { return run({"pages", "audit", doc("diagnostics.md"), doc("items.md")}); }

  // Must be declared before docs_, since members are initialised in declaration order and docs_ is
  // made from this directory.
  testing::TempDir tree_;
  fs::path docs_;
};

TEST_F(AuthorCli, TheReferenceDocumentationPasses) {
  const std::string before = slurp(doc("diagnostics.md"));
  // The braced list runs all five commands, left to right, before the first expectation. The plain
  // "generate" comes last, so the checks before it see the pages as copied, not as regenerated.
  for (const Outcome& r : {spec("generate", true), spec("audit"), pages(), run({"annotations", "audit", "--catalog"}),
                       spec("generate")}) {
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(slurp(doc("diagnostics.md")), before);
}

TEST_F(AuthorCli, PlantedMismatches) {
  const std::string spelled =
      "items.md: `made_up_x` is spelled like a diagnostic code and the engine defines no such code, capability key "
      "or wire word \u2014 reword it, or add it to the excused list with its reason";
  // Each row plants one replacement in one file and names the command that should notice it, with
  // the complete list of lines expected on stdout.
  const struct {
    const char* what;
    std::string file, from, to;
    std::function<Outcome(const AuthorCli&)> command;
    Lines out;
  } cases[] = {
      {"a row key the node lacks", "tables.yml", "keys: [rubySize]", "keys: [rubySize, nope]",
       [](const AuthorCli& t) { return t.spec("audit"); }, {"`text-item`: its node has no key `nope`"}},
      {"a code in no table", "tables.yml", "    - keys: [page_overflow]\n", "",
       [](const AuthorCli& t) { return t.spec("audit"); },
       {"`page_overflow` is in the registry and in no reference table"}},
      {"prose spelled like a code", "items.md", "reader accepts them.", "reader accepts them, see `made_up_x`.",
       [](const AuthorCli& t) { return t.pages(); }, {spelled}},
      {"a hand-edited generated table", "diagnostics.md", "| `page_overflow` | error |",
       "| `page_overflow` | warning |", [](const AuthorCli& t) { return t.spec("generate", true); },
       {"diagnostics.md: its generated tables are out of date; run `make reference-generate`"}},
      {"a cell that cannot be filled", "tables.yml", "    - keys: [rubySize]\n", "    - keys: [ruby]\n    - keys: [rubySize]\n",
       [](const AuthorCli& t) { return t.spec("generate"); },
       {"`text-item`: row `ruby` has no `Meaning` and none can be derived"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = slurp(doc(c.file));
    edit(c.file, c.from, c.to);
    // Taken after the edit, so the later comparison shows that the command itself wrote to neither
    // page, even when the planted change is in diagnostics.md or the command is "generate".
    const std::string edited = slurp(doc("diagnostics.md")) + slurp(doc("items.md"));
    const Outcome r = c.command(*this);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lines_of(r.out), c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(doc("diagnostics.md")) + slurp(doc("items.md")), edited);
    // Puts back the one file the row changed, so that the rows do not build on each other.
    spill(doc(c.file), original);
  }
}

TEST_F(AuthorCli, AnUnattachedAnnotation) {
  std::string yaml;
  // Starting from the catalog's own descriptions leaves the added path as the single finding.
  auto annotations = ref::annotations::descriptions(ref::parsed_catalog());
  annotations["Item.text.nope"] = "an annotation of a key the text item does not have";
  for (const auto& [path, text] : annotations) {
    // Paths and texts are both quoted, so characters with a meaning in YAML, such as a colon, stay
    // part of the text.
    platform::yaml::append_quoted(yaml, path);
    yaml += ": ";
    platform::yaml::append_quoted(yaml, text);
    yaml += '\n';
  }
  spill(doc("annotations.yml"), yaml);
  const Outcome r = run({"annotations", "audit", doc("annotations.yml")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "annotation `Item.text.nope` names no node in the catalog\n");
}

TEST_F(AuthorCli, RegeneratingRewritesOnlyChangedPages) {
  edit("diagnostics.md", "| `page_overflow` | error |", "| `page_overflow` | stale |");
  // Read after the edit and before the run; a rewrite of items.md, even with the same bytes, would
  // normally move this time.
  const auto items_time = fs::last_write_time(doc("items.md"));
  const Outcome r = spec("generate");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(slurp(doc("diagnostics.md")), slurp(fs::path(VORNASK_REFERENCE_DOCS) / "diagnostics.md"));
  EXPECT_EQ(fs::last_write_time(doc("items.md")), items_time);
  // items.md was left alone, so its permissions serve as the measure for the page that was
  // rewritten.
  EXPECT_EQ(fs::status(doc("diagnostics.md")).permissions(), fs::status(doc("items.md")).permissions());
}

TEST_F(AuthorCli, PagesOutsideTheSpecsDirectoryAreRefused) {
  // The link lies inside the spec's directory but leads to its parent, so "up/outside.md" looks
  // local by name and resolves to the file outside.
  fs::create_symlink(tree_.path(), doc("up"));
  spill(tree_.path() / "outside.md", "<!-- rf:table:start x -->\n<!-- rf:table:end -->\n");
  const std::string before = slurp(doc("diagnostics.md"));
  // Makes a legitimate page stale as well, so that a run which wrote some pages before refusing
  // would give itself away by repairing it.
  edit("diagnostics.md", "| `page_overflow` | error |", "| `page_overflow` | stale |");
  // The same outside file is reached by a parent step, by an absolute path and through the
  // symbolic link.
  for (const std::string& page : Lines{"../outside.md", (tree_.path() / "outside.md").string(), "up/outside.md"}) {
    SCOPED_TRACE(page);
    const std::string original = slurp(doc("tables.yml"));
    spill(doc("tables.yml"), original + "x:\n  page: \"" + page + "\"\n  columns: []\n  rows: []\n");
    const Outcome r = spec("generate");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "`x`: page `" + page + "` is outside the directory of the tables spec\n");
    spill(doc("tables.yml"), original);
  }
  // The page still differs from its original text, so the stale row was not regenerated and the
  // refusal came before that write.
  EXPECT_NE(slurp(doc("diagnostics.md")), before);
  EXPECT_EQ(slurp(tree_.path() / "outside.md"), "<!-- rf:table:start x -->\n<!-- rf:table:end -->\n");
}

TEST_F(AuthorCli, InputsMustBeRegularFilesUnderTheCap) {
  const fs::path fifo = tree_.path() / "fifo.md";
  // Opening a FIFO for reading ordinarily waits for a writer, and this one has none, so the
  // program has to refuse it without getting stuck there.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Outcome r = run({"pages", "audit", fifo});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "`" + fifo.string() + "` is not a regular file\n");

  const fs::path big = tree_.path() / "big.md";
  spill(big, "");
  // One byte over the cap: 16 * 1024 * 1024 is 16,777,216. Resizing sets the length without the
  // test having to write that much data.
  fs::resize_file(big, 16'777'217);
  r = run({"pages", "audit", big});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "`" + big.string() + "` is 16777217 bytes, over the 16777216-byte input cap\n");

  r = run({"tables", "audit", tree_.path() / "absent.yml"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("cannot read `")) << r.err;
}

TEST_F(AuthorCli, Counters) {
  const Outcome r = run({"pages", "audit", "--counts", doc("diagnostics.md"), doc("items.md")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole object is compared, so adding, renaming or reordering a counter changes this test,
  // as does a new code row in the pages.
  EXPECT_EQ(r.out,
            "{\"pages_scanned\":2,\"diagnostics_sections\":1,\"pages_listing_codes\":1,\"code_rows\":161,"
            "\"code_tokens\":161,\"distinct_codes\":161,\"underscored_tokens\":161,\"loose_lookups\":0,"
            "\"exempt_tokens\":0,\"prose_lookups\":0,\"excused\":0,\"distinct_excused\":0}\n");
}

TEST_F(AuthorCli, Catalog) {
  Outcome r = run({"catalog"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ref::REFERENCE_CATALOG);

  const fs::path copy = tree_.path() / "catalog.json";
  // The keys start out of order; "$" sorts before "t", so the normal form written back to the same
  // file puts "$defs" first.
  spill(copy, "{\"type\":\"object\",\"$defs\":{}}");
  r = run({"catalog", "normalise", copy});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(copy), "{\n  \"$defs\": {},\n  \"type\": \"object\"\n}\n");
}

TEST_F(AuthorCli, Formats) {
  Outcome r = run({"formats", "--lang", "en-US", "--probe", "date:yyyy"});
  EXPECT_EQ(r.status, 0) << r.err;
  auto json = ref::read_json(r.out);
  ASSERT_TRUE(json) << r.out;
  // Compared as text after the parse above, because the order of the members and the indentation
  // are part of what is being pinned.
  EXPECT_TRUE(r.out.starts_with("{\n  \"types\": [\n    {\n      \"type\": \"date\",\n      \"defaultOnly\": false,\n"))
      << r.out;
  EXPECT_NE(r.out.find("\"probes\": [\n    {\n      \"text\": \"2026\",\n      \"outcome\": \"answered\"\n    }\n  ],"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"facts\": {\n    \"locale\": \"en-US\",\n"), std::string::npos) << r.out;

  // A template's default locale, and an unknown one without a pack file.
  spill(tree_.path() / "t.yml", "defaults: {locale: en-US}\nsections: {body: {type: flow}}\n");
  r = run({"formats", "--template", tree_.path() / "t.yml"});
  EXPECT_NE(r.out.find("\"locale\": \"en-US\""), std::string::npos);
  r = run({"formats", "--lang", "fr-FR", "--locale-dir", tree_.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;

  r = run({"formats", "--probe", "number:yyyy"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "`number` has no pattern form; probe `date` or `datetime`\n");
  std::vector<std::string> many{"formats"};
  // Seventeen repeats are one more than the limit of 16, and identical probes still count
  // separately.
  for (int i = 0; i < 17; ++i) {
    many.push_back("--probe");
    many.push_back("date:yyyy");
  }
  r = run(many);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "17 probes requested; at most 16 are answered\n");
}

TEST_F(AuthorCli, BadUsage) {
  // Covers a missing command, a missing subcommand, missing operands, an unknown word and an
  // option without its value; each must give one line on stderr and nothing on stdout.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"tables"}, {"tables", "generate"}, {"pages", "audit"}, {"catalog", "x"}, {"formats", "--lang"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
  }
  const Outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("usage: vornask-author")) << r.out;
}

}  // namespace
}  // namespace vornask::author
