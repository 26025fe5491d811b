/* The smallest stub executable an archive can be appended to. It exits with
   a code of its own, so that a test can tell that Windows loaded and ran it. */
int main(void) { return 42; }
