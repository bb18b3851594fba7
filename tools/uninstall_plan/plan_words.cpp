// The words for every verdict, in one place for both output forms.
#include "plan_output.h"

#include "phases/backup_lines.h"
#include "phases/file_removal.h"
#include "phases/shared_count.h"
#include "record/uninstall_record.h"

namespace uninstall_plan {

namespace {

// Looks a code up in one table, with N taken from the array itself. The returned reference points
// into a table that lives as long as the program, so callers may keep it.
template <size_t N>
const VerdictWords& find(const VerdictWords (&table)[N], int code) {
  // The loop stops one short of the end: the last row is the fallback and is not matched by its
  // code 0. A table of 8 rows has indexes 0 to 6 compared. New rows must therefore go before the
  // last one.
  for (size_t i = 0; i + 1 < N; ++i) {
    if (table[i].code == code) return table[i];
  }
  return table[N - 1];  // the last entry stands for anything unknown
}

// The plain form prints only the third string of a row. It joins phrases with semicolons inside a
// line, which is why they start in lower case and have no final period.
const VerdictWords kSharedFates[] = {
    {SharedLowerCount, "lower-count", "still used elsewhere: kept, use count lowered by one"},
    {SharedAsk, "ask", "unused: the user is asked whether to remove it"},
    {SharedKeep, "keep", "unused: kept, use count set to 0"},
    {SharedRemove, "remove", "unused: count value, registration and file removed"},
    {SharedLeave, "leave", "the count value holds no number: file and value left alone"},
    {SharedNotAPath, "not-a-full-path", "not a full path, so it names no file of its own: nothing loaded, counted or deleted"},
    {0, "unknown", "unknown"},
};

const VerdictWords kRestoreReasons[] = {
    {RestoreTargetMissing, "target-missing", "restored: the target is missing"},
    {RestoreSameTimeAndVersion, "same-time-and-version",
     "restored: the target has the recorded time and version"},
    {KeepOtherTime, "other-time", "not restored: the target has another last-write time"},
    {KeepOtherVersion, "other-version", "not restored: the target has another version"},
    {0, "unknown", "unknown"},
};

// Files and directories share these rows. After the phrase for ItemNotRemoved the plain form adds
// the error in parentheses.
const VerdictWords kRemovalOutcomes[] = {
    {ItemRemoved, "removed", "removed"},
    {ItemAlreadyGone, "already-gone", "nothing to do"},
    {ItemNotRemoved, "not-removed", "cannot be removed"},
    {ItemGoesAtNextStart, "removed-at-next-start",
     "holds only the uninstaller's own file: removed at the next start, after that file"},
    {0, "unknown", "unknown"},
};

// The phrase for KeyKeptBySubkeys is followed by the subkey's name in parentheses, so it has to
// end where a name can follow.
const VerdictWords kKeyVerdicts[] = {
    {KeyDeleted, "deleted", "deleted"},
    {KeyKeptByFlag, "kept-by-flag", "kept: the record says keep"},
    {KeyKeptBySubkeys, "kept-by-subkeys", "kept: it has a subkey the record does not list"},
    {KeyDeleteFails, "delete-fails", "kept: the delete would be refused"},
    {KeyMissing, "missing", "passed over with everything below it"},
    {KeyDenied, "denied", "access denied"},
    {KeyNotReached, "not-reached", "not reached: a key above it is missing or denied"},
    {0, "unknown", "unknown"},
};

// ValueGoesWithKey covers a value whose own flag says keep while the key around it is deleted,
// which takes the value along.
const VerdictWords kValueVerdicts[] = {
    {ValueDeleted, "deleted", "deleted"},
    {ValueKeptByFlag, "kept-by-flag", "kept: the record says keep"},
    {ValueMissing, "missing", "nothing to do"},
    {ValueNotReached, "not-reached", "not reached: its key is missing or denied"},
    {ValueGoesWithKey, "goes-with-key", "kept by the record's flag, but deleted with its key"},
    {0, "unknown", "unknown"},
};

// The plain form prints these after the uninstaller's path and a colon, and only for results other
// than RecordRead.
const VerdictWords kRecordResults[] = {
    {RecordRead, "ok", "the record checks"},
    {RecordCannotOpen, "cannot-open", "the uninstaller cannot be opened for reading"},
    {RecordNoMemory, "no-memory", "no memory for the record"},
    {RecordCorrupt, "corrupt", "the record is damaged: the run would stop at once"},
    {0, "unknown", "unknown"},
};

}  // namespace

// The codes are plain ints, so the compiler does not notice a code passed to the wrong one of
// these functions; it would get another table's words or "unknown".
const VerdictWords& sharedFateWords(int fate) { return find(kSharedFates, fate); }
const VerdictWords& restoreWords(int reason) { return find(kRestoreReasons, reason); }
const VerdictWords& removalWords(int outcome) { return find(kRemovalOutcomes, outcome); }
const VerdictWords& keyWords(int verdict) { return find(kKeyVerdicts, verdict); }
const VerdictWords& valueWords(int verdict) { return find(kValueVerdicts, verdict); }
const VerdictWords& recordWords(int result) { return find(kRecordResults, result); }

}  // namespace uninstall_plan
