#include <cstdio>
int main() { std::puts("Sunny Street"); return 0; }
