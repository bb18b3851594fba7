// The progress page's view of the engine: the bar's position, and the
// bytes counted on their way from the package into the files (no window).
#include "wizard/wizard_progress.h"

#include <gtest/gtest.h>

namespace {

using namespace setup_wizard;

TEST(WizardProgress, BarPositionOverBytes) {
  // Half of this times 1000 no longer fits into 64 bits, so the case fails if the position is
  // computed by simply multiplying first.
  const uint64_t big = 1ull << 62;
  struct Case {
    uint64_t done, total;
    int position;
  };
  // The bar runs from 0 to 1000. An empty total gives 0 instead of a division by zero, and 150 of
  // 100 bytes stops at 1000.
  const Case cases[] = {
      {0, 0, 0},      {0, 100, 0},      {1, 1000, 1},     {50, 100, 500},
      {99, 100, 990}, {100, 100, 1000}, {150, 100, 1000}, {big / 2, big, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    EXPECT_EQ(c.position, progressPosition(c.done, c.total));
  }
}

// A package of two entries, each handed out in chunks of three bytes.
struct FakeSource {
  std::vector<std::string> entries = {"abcdefgh", "0123"};
  std::vector<uint32_t> asked;

  // Hands out "abcdefgh" as "abc", "def", "gh". An answer other than 1 from the sink ends the
  // entry at once with -1.
  static int extract(void* context, uint32_t entry, setup_install::EntrySink sink,
                     void* sinkContext) {
    FakeSource* source = static_cast<FakeSource*>(context);
    // Noted before any byte is passed on, so a try that is refused counts as well.
    source->asked.push_back(entry);
    const std::string& bytes = source->entries[entry];
    for (size_t at = 0; at < bytes.size(); at += 3) {
      const uint32_t count = static_cast<uint32_t>(std::min<size_t>(3, bytes.size() - at));
      if (sink(sinkContext, bytes.data() + at, count) != 1) return -1;
    }
    return 1;
  }
};

struct Written {
  std::string bytes;
  // What the sink tells the source after each chunk; the chunk is appended even when the answer is
  // a refusal.
  int answer = 1;
  static int sink(void* context, const void* bytes, uint32_t count) {
    Written* written = static_cast<Written*>(context);
    written->bytes.append(static_cast<const char*>(bytes), count);
    return written->answer;
  }
};

TEST(WizardProgress, CountingSourcePassesTheBytesAndCountsEachFileOnce) {
  FakeSource fake;
  // The sizes match the two strings in FakeSource. The plan's folder step brings no bytes, so the
  // total is 8 + 4 = 12.
  std::vector<setup::PackageEntry> entries(2);
  entries[0].size = 8;
  entries[1].size = 4;
  setup_install::InstallPlan plan;
  plan.steps.resize(3);
  plan.steps[0].kind = setup_install::StepCreateFolder;
  plan.steps[0].path = "C:\\Mod";
  plan.steps[1].kind = setup_install::StepWriteFile;
  plan.steps[1].path = "C:\\Mod\\a.dat";
  plan.steps[1].entry = 0;
  plan.steps[2].kind = setup_install::StepReplaceSystemFile;
  plan.steps[2].path = "C:\\windows\\system32\\b.dll";
  plan.steps[2].entry = 1;

  ProgressPage page;
  prepareProgress(plan, entries, setup_install::EntrySource{&fake, FakeSource::extract}, page);
  EXPECT_EQ(12u, page.bytesTotal);
  const setup_install::EntrySource counting = countingSourceOf(page);

  Written first;
  EXPECT_EQ(1, counting.extract(counting.context, 0, Written::sink, &first));
  EXPECT_EQ("abcdefgh", first.bytes);
  EXPECT_EQ(8u, page.bytesDone);
  EXPECT_EQ("C:\\Mod\\a.dat", page.currentFile);

  // The file refuses its bytes; a try again writes them whole, counted once.
  Written refused;
  // The sink gets "012" and refuses, which must come back through the counting source as -1. The
  // second try passes all four bytes, and the count ends at 8 + 4 = 12, without the three from the
  // failed try.
  refused.answer = 0;
  EXPECT_EQ(-1, counting.extract(counting.context, 1, Written::sink, &refused));
  Written again;
  EXPECT_EQ(1, counting.extract(counting.context, 1, Written::sink, &again));
  EXPECT_EQ("0123", again.bytes);
  EXPECT_EQ("C:\\windows\\system32\\b.dll", page.currentFile);
  EXPECT_EQ(12u, page.bytesDone);
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), fake.asked);

  const setup_install::InstallProgress progress = progressOf(page);
  EXPECT_TRUE(progress.keepGoing(progress.context, 1, 4));
  // The same progress object answers differently now: it looks at the page on each call and holds
  // no copy of the flag.
  page.cancelled = true;
  EXPECT_FALSE(progress.keepGoing(progress.context, 2, 4));
}

}  // namespace
