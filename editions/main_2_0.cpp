/*
 * Starts the program as edition 2.0, with the dose solver and the stock solutions.
 */
#include "editions/Edition.h"
#include "shell/Program.h"

int main(int argc, char** argv) { return shell::run(argc, argv, editions::Edition::v2_0()); }
