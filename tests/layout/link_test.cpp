/*
 * Covers two separate questions about links: whether a written URL is acceptable, and whether
 * laid-out items carry a link anywhere. The check returns either the trimmed text or a reason for
 * rejecting it, while the search walks down through text blocks, runs and nested clips.
 */
#include "layout/engine/link.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vornask::layout {
namespace {

using layout_tree::ClipShape;
using layout_tree::ImageShape;
using layout_tree::RectShape;
using layout_tree::TextBlock;
using layout_tree::TextLine;
using layout_tree::TextRun;

TEST(LinkCheck, TrimsAndChecksInOrder) {
  const std::string longest = "https://e.com/" + std::string(max_link_bytes - 14, 'a');
  // Trimming covers Unicode spaces such as U+3000, and schemes match in any case while the text
  // keeps its own. Only the scheme and its colon are needed, so "http:" passes and "https//x"
  // fails.
  const std::vector<std::pair<std::string, LinkCheck>> cases = {
      {"  https://example.com/a \n", std::string("https://example.com/a")},
      {"\u3000mailto:a@b.c\u00a0", std::string("mailto:a@b.c")},
      {"HTTPS://X.Y", std::string("HTTPS://X.Y")},
      {"Mailto:a@b.c", std::string("Mailto:a@b.c")},
      {"tel:+81-3-1234", std::string("tel:+81-3-1234")},
      {"http:", std::string("http:")},
      {" \t ", LinkReject::empty},
      {"", LinkReject::empty},
      {longest, longest},
      {longest + "a", LinkReject::too_long},
      {"https://a\tb", LinkReject::control_chars},
      {"https://a\u0085b", LinkReject::control_chars},
      {"https://a\x7f", LinkReject::control_chars},
      {"ftp://example.com", LinkReject::unsupported_scheme},
      {"javascript:alert(1)", LinkReject::unsupported_scheme},
      {"example.com", LinkReject::unsupported_scheme},
      {"https//x", LinkReject::unsupported_scheme},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(check_link_url(text), want) << text;
  EXPECT_EQ(longest.size(), max_link_bytes);
}

TEST(LinkCheck, ItemsAreLinkedThroughBlocksRunsImagesAndClips) {
  // The link sits on the second run, so a search that stopped at the first would miss it.
  TextBlock run_linked{.lines = {TextLine{.runs = {TextRun{}, TextRun{.link = "https://a"}}}}};
  const std::vector<LayoutItem> none = {RectShape{}, TextBlock{.lines = {TextLine{.runs = {TextRun{}}}}}, ImageShape{}};
  EXPECT_FALSE(linked(none));
  EXPECT_TRUE(linked(std::vector<LayoutItem>{TextBlock{.style = layout_tree::TextStyle{.link = "https://a"}}}));
  EXPECT_TRUE(linked(std::vector<LayoutItem>{run_linked}));
  EXPECT_TRUE(linked(std::vector<LayoutItem>{ImageShape{.link = "tel:1"}}));
  EXPECT_TRUE(linked(std::vector<LayoutItem>{ClipShape{.items = {ClipShape{.items = {ImageShape{.link = "tel:1"}}}}}}));
  EXPECT_FALSE(linked(std::vector<LayoutItem>{ClipShape{.items = {RectShape{}}}}));
}

}  // namespace
}  // namespace vornask::layout
