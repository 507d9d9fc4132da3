// The executable's entry.
#include "app/main.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
