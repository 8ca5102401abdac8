/*
 * Hands the process arguments to lp::runner::main and returns its result.
 */
#include "platform/runner/Runner.h"

int main(int argc, char** argv) { return lp::runner::main(argc, argv); }
