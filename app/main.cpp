#include <cstdio>

int main() {
    std::puts("herocity");
    return 0;
}
