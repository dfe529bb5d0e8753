#include <cstdio>

int main()
{
    std::puts("storybook");
    return 0;
}
