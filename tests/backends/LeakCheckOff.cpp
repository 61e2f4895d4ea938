// Mesa's software rasteriser leaks from code it compiles at run time and unloads again; the leak
// checker cannot name that code, so no suppression can match it. The leak checker is therefore
// off in this test binary only; AddressSanitizer's other checks stay on.

extern "C" int __lsan_is_turned_off() { return 1; }
