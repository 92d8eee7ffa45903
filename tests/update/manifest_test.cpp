// ABFiles.txt read and written: the line forms and the reader flag, header and number errors,
// bundle names that could leave the data folder, the exact bytes written and a round trip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "update/ab_res_info.h"
#include "update/bundle_name.h"

namespace Veltra {
namespace {

// Covers the manifest's text form in both directions, and the names a bundle may have. Parsing
// turns a header and entry lines into an ordered, searchable list, and ToText writes the same list
// back in one fixed five-field form. Names are checked when parsed, when added and when turned
// into a path, so a bad one raises ManifestError at each entrance. The later tests deal with
// ownership: entries must survive the loss of their source text and moves of the manifest.
constexpr const char* kMd5 = "0123456789abcdef0123456789abcdef";

struct LineCase {
  std::string line;
  // Passed as the constructor's second argument; it decides the flag and version of lines that
  // don't have exactly five fields.
  bool readerFlag;
  uint64_t size;
  bool isStreaming;
  int32_t version;
};

// Only a line of five fields speaks for itself. With three, four or six fields the reader flag
// decides: false gives False and version 0, true gives True and the header's version 7, even where
// the line has a flag of its own. Spaces and a trailing carriage return around a field are
// ignored.
TEST(ABResInfoTest, EntryLinesTakeFlagAndVersionAsTheirFieldCountSays) {
  const std::vector<LineCase> cases = {
      {"a.bundle|m|12", false, 12, false, 0},
      {"a.bundle|m|12", true, 12, true, 7},
      {"a.bundle|m|12|True", false, 12, false, 0},
      {"a.bundle|m|12|True", true, 12, true, 7},
      {"a.bundle|m|12|True|3", false, 12, true, 3},
      {"a.bundle|m|12|false|3", true, 12, false, 3},
      {"a.bundle|m|12|FALSE|-2", true, 12, false, -2},
      {"a.bundle|m|12|False|3|x", false, 12, false, 0},
      {"a.bundle|m|12|False|3|x", true, 12, true, 7},
      {"a.bundle|m| 18446744073709551615\r", false, 18446744073709551615u, false, 0},
      {"a.bundle|m|12| True |+4\r", false, 12, true, 4},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line + (c.readerFlag ? " (built-in)" : ""));
    const ABResInfo info("7|Android\n" + c.line + "\n", c.readerFlag);
    ASSERT_EQ(info.dicFileInfo.size(), 1u);
    const ABResFile& file = *info.dicFileInfo.begin();
    EXPECT_EQ(file.File, "a.bundle");
    EXPECT_EQ(file.MD5, "m");
    EXPECT_EQ(file.Size, c.size);
    EXPECT_EQ(file.isStreaming, c.isStreaming);
    EXPECT_EQ(file.Version, c.version);
  }
}

TEST(ABResInfoTest, MixedLinesKeepFileOrderAndShortLinesAreSkipped) {
  // Mixes the cases in one text: a padded negative version, an extra header field, a blank line
  // and a line of two fields. The last two are skipped without an error, and the names come back
  // in file order, not sorted.
  const ABResInfo info(" -3 |data|ignored\nz.bundle|m1|1\n\nshort|x\nb/a.bundle|m2|2|True|5\na.bundle|m3|3\n", true);
  EXPECT_EQ(info.Version, -3);
  EXPECT_EQ(info.VersionData, "data");
  std::vector<std::string> names;
  for (const ABResFile& file : info.dicFileInfo) names.emplace_back(file.File);
  EXPECT_EQ(names, (std::vector<std::string>{"z.bundle", "b/a.bundle", "a.bundle"}));
  ASSERT_NE(info.dicFileInfo.Find("b/a.bundle"), nullptr);
  EXPECT_EQ(info.dicFileInfo.Find("b/a.bundle")->MD5, "m2");
  EXPECT_EQ(info.dicFileInfo.Find("short"), nullptr);
}

TEST(ABResInfoTest, HeaderOnlyManifestsHaveNoEntries) {
  EXPECT_TRUE(ABResInfo("1|Android").dicFileInfo.empty());
  EXPECT_TRUE(ABResInfo("1|\n").dicFileInfo.empty());
  EXPECT_EQ(ABResInfo("1|\n").VersionData, "");
}

TEST(ABResInfoTest, MalformedTextFailsWithTheLineNamed) {
  // The numbers sit just outside their types: 2147483648 is one above the largest int32_t and
  // 18446744073709551616 one above the largest uint64_t. A size takes no sign at all, although a
  // version may. For a repeated name, the line of the second one is reported.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "line 1"},
      {"1\na.bundle|m|1\n", "line 1"},
      {"x|Android\n", "line 1"},
      {"2147483648|Android\n", "line 1"},
      {"1.5|Android\n", "line 1"},
      {"1|A\na.bundle|m|-1\n", "line 2"},
      {"1|A\na.bundle|m|+1\n", "line 2"},
      {"1|A\na.bundle|m|\n", "line 2"},
      {"1|A\na.bundle|m|1e3\n", "line 2"},
      {"1|A\na.bundle|m|18446744073709551616\n", "line 2"},
      {"1|A\na.bundle|m|1|yes|1\n", "line 2"},
      {"1|A\na.bundle|m|1|True|v2\n", "line 2"},
      {"1|A\na.bundle|m|1\nb.bundle|m|1\na.bundle|n|2\n", "line 4"},
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    try {
      const ABResInfo info(text);
      // Reached only if the constructor didn't throw, so text that parses by mistake fails the
      // test.
      ADD_FAILURE() << "parsed";
    } catch (const ManifestError& error) {
      EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
  }
}

TEST(BundleNameTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // Groups of names: empty, absolute or climbing paths, empty or dot segments, backslashes and
  // colons, control characters, and the updater's own files in any letter case.
  const std::vector<std::string> bad = {
      "",          "/etc/passwd", "../x.bundle", "a/../../x", "a/..",       "./a",      "a/./b",     "a//b",
      "a/",        "a\\b",        "C:x.bundle",  "c:/x",      "a/b:stream", "a\tb",     "a\rb",      std::string("a\0b", 3),
      "a\x7f" "b", "a\nb",       "ABFiles.txt", "abfiles.TXT", "ABFiles.txt.sig", ".staging/a.bundle", ".STAGING",
  };
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(BundleNameProblem(name).has_value());
    EXPECT_THROW((void)BundlePath("/data/Android", name), ManifestError);
    if (name.find_first_of("|\n") != std::string::npos) continue;  // such names can not reach a manifest line intact
    try {
      const ABResInfo info("1|A\nok.bundle|m|1\n" + name + "|m|1\n");
      ADD_FAILURE() << "parsed";
    } catch (const ManifestError& error) {
      EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
      // One name contains a zero byte; copied raw into the message, it would cut the text short
      // for readers that use C strings.
      EXPECT_EQ(std::string(error.what()).find('\0'), std::string::npos);
    }
  }
  // Near misses that must pass: dots inside a segment, a reserved name inside a subfolder or with
  // something added to it, and letters outside ASCII.
  for (const std::string good : {"a.bundle", "ui/uiroot.prefab.bundle", "Android", "a..b/c.d", "ui/logo.hd", "é/ü.bundle", "ui/ABFiles.txt", "x.staging", "ABFiles.txt.bundle"}) {
    SCOPED_TRACE(good);
    EXPECT_FALSE(BundleNameProblem(good).has_value());
    EXPECT_EQ(BundlePath("/data/Android", good), std::filesystem::path("/data/Android/" + good));
  }
}

// Encoding works byte by byte, so é becomes its two UTF-8 bytes, %C3%A9. A percent sign is encoded
// as well, so a name that contains one comes back unchanged after decoding.
TEST(BundleNameTest, URLsEncodeEverySegmentButKeepTheSlashes) {
  EXPECT_EQ(BundleURL("http://h/Android/", "ui/a b#c?d%e.bundle"), "http://h/Android/ui/a%20b%23c%3Fd%25e.bundle");
  EXPECT_EQ(BundleURL("http://h/Android/", "Az09-._~/x+y&z=é"), "http://h/Android/Az09-._~/x%2By%26z%3D%C3%A9");
}

TEST(ABResInfoTest, WritesTheExactFileText) {
  ABResInfo info("9|Android\n");
  info.dicFileInfo.Add({"b.bundle", kMd5, 1536, false, 9});
  info.dicFileInfo.Add({"a/c.bundle", kMd5, 0, true, 3});
  EXPECT_EQ(info.dicFileInfo.begin()->GetFileString(), std::string("b.bundle|") + kMd5 + "|1536|False|9");
  // Entries are written in the order they were added, after the header, each line ending in a
  // newline.
  EXPECT_EQ(info.ToText(), std::string("9|Android\n") + "b.bundle|" + kMd5 + "|1536|False|9\n" + "a/c.bundle|" + kMd5 + "|0|True|3\n");
  EXPECT_EQ(ABResInfo("0|\n").ToText(), "0|\n");
}

TEST(ABResInfoTest, ParseWriteParseKeepsEveryEntry) {
  // The first line has three fields and the last has six, so with the reader flag set both take
  // True and the header's version 4. The middle line keeps its own False and 2.
  const std::string mixed = "4|v-data\nx.bundle|m1|10\ny/z.bundle|m2|20|False|2\nw.bundle|m3|30|true|4|extra\n";
  const ABResInfo first(mixed, true);
  const std::string written = first.ToText();
  // Read without the reader flag on purpose: written lines have five fields, so the flag no longer
  // has any effect.
  const ABResInfo second(written);
  EXPECT_EQ(second.ToText(), written);
  EXPECT_EQ(written, "4|v-data\nx.bundle|m1|10|True|4\ny/z.bundle|m2|20|False|2\nw.bundle|m3|30|True|4\n");
}

TEST(ABResInfoTest, RefusesWhatTheFileCouldNotCarry) {
  ABResInfo info("1|A\n");
  EXPECT_THROW(info.dicFileInfo.Add({"../a", kMd5, 1, false, 1}), ManifestError);
  info.dicFileInfo.Add({"a", kMd5, 1, false, 1});
  // A second entry with the same name is refused and not merged; the count below shows that the
  // list is unchanged.
  EXPECT_THROW(info.dicFileInfo.Add({"a", kMd5, 2, false, 1}), ManifestError);
  EXPECT_EQ(info.dicFileInfo.size(), 1u);
  // VersionData and MD5 are plain fields that can be set freely, so a newline or a separator in
  // them is caught only when the text is written.
  info.VersionData = "two\nlines";
  EXPECT_THROW((void)info.ToText(), ManifestError);
  // Makes the header valid again, so that the next failure can only come from the digest.
  info.VersionData = "ok";
  info.dicFileInfo.Find("a")->MD5 = "x|y";
  EXPECT_THROW((void)info.ToText(), ManifestError);
}

// Entries view the manifest's text: they must outlive the text they were read from or added with,
// and a move of the manifest, also of a text short enough to sit inside a string.
TEST(ABResInfoTest, EntriesOutliveTheirSourceTextAndMoves) {
  // Held by pointer so that the text can be overwritten and then freed while the manifest lives
  // on.
  auto text = std::make_unique<std::string>("1|A\na|m|1\n");
  ABResInfo info(*text);
  {
    std::string name = "added/bundle-with-a-name-longer-than-a-small-string.bundle";
    std::string md5 = kMd5;
    info.dicFileInfo.Add({name, md5, 2, false, 1});
    // Overwrites the characters in place, so an entry that still pointed into the caller's string
    // would show x instead of its name.
    name.assign(name.size(), 'x');
    md5.assign(md5.size(), 'y');
  }
  text->assign(text->size(), 'z');
  text.reset();
  // Tests both kinds of move, construction here and assignment below. A short string keeps its
  // characters inside the object, so its address changes with the move, and views into it have to
  // follow.
  ABResInfo moved = std::move(info);
  ABResInfo target;
  target = std::move(moved);
  EXPECT_EQ(target.ToText(), std::string("1|A\na|m|1|False|0\n") +
                                 "added/bundle-with-a-name-longer-than-a-small-string.bundle|" + kMd5 + "|2|False|1\n");
  ASSERT_NE(target.dicFileInfo.Find("a"), nullptr);
  EXPECT_EQ(target.dicFileInfo.Find("a")->MD5, "m");
}

TEST(ABResInfoTest, DisposeEmptiesEntriesAndKeepsTheHeader) {
  ABResInfo info("5|data\na.bundle|m|1\nb.bundle|m|2\n");
  info.Dispose();
  EXPECT_TRUE(info.dicFileInfo.empty());
  // The lookup by name must be emptied along with the list, or it would still lead to a removed
  // entry.
  EXPECT_EQ(info.dicFileInfo.Find("a.bundle"), nullptr);
  EXPECT_EQ(info.Version, 5);
  EXPECT_EQ(info.VersionData, "data");
  // The name can be used again after Dispose; a leftover record of it would be refused as a
  // duplicate.
  info.dicFileInfo.Add({"a.bundle", "m", 1, false, 5});
  EXPECT_EQ(info.dicFileInfo.size(), 1u);
}

}  // namespace
}  // namespace Veltra
