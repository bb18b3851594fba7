// The system's pending rename list (what is moved or deleted at the next
// start), as tests read it and clean up what their runs queued in it.
#ifndef TESTS_SUPPORT_PENDING_OPERATIONS_H
#define TESTS_SUPPORT_PENDING_OPERATIONS_H

#include <string>
#include <vector>

namespace pending_operations {

// The strings of the list: source, destination, source, ... An empty
// destination means delete. Empty when there is no list.
std::vector<std::string> pendingOperations();

// True when `listed` (an NT path of the list, "\??\" before the drive, or a
// plain one) names `path`, case ignored.
bool namesPath(const std::string& listed, const std::string& path);

// Every string of the list (sources and destinations) that names something
// in `folder`, case ignored: other tests add their own at the same time.
std::vector<std::string> pendingNamesIn(const std::string& folder);

// Drops every operation whose source lies in `folder`; the value goes when
// nothing is left.
void forgetPendingIn(const std::string& folder);

}  // namespace pending_operations

#endif
