// The reader's zlib state and buffers, made on the first extraction and
// reused for every entry after it.
#ifndef SETUP_PACKAGE_PACKAGE_INFLATER_H
#define SETUP_PACKAGE_PACKAGE_INFLATER_H

namespace setup {

struct PackageInflater;

// Releases what the inflater holds; null is allowed.
void releaseInflater(PackageInflater* inflater);

}  // namespace setup

#endif
