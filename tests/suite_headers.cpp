// Compiled only to make the suites' precompiled header; the program runs no test.
