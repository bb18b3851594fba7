/* A file whose only purpose is its version resource (1.2.3.FILE_PATCH). */
int versionedFileMarker(void) { return FILE_PATCH; }
