#include "phases/phase_questions.h"

#include "phases/shared_count.h"

namespace {

int removeEveryUnusedFile(void*, const char*) { return SharedAnswerYesToAll; }

bool discardBackups(void*) { return false; }

}  // namespace

const PhaseQuestions unattendedQuestions = {removeEveryUnusedFile, discardBackups, nullptr};
