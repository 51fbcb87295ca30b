// A shared library without GetSvrController, for the host's load errors.
extern "C" __attribute__((visibility("default"))) int NoEntryMarker() { return 1; }
