#include <cstdio>
int main() { std::puts("tallyra-basestation: not built yet"); return 1; }
