#include "platform/core/Log.h"
int main() { lp::log::info("lampion"); return 0; }
