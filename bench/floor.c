/* The floor for argop's cost: the same report built in one buffer and written with write(2). */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char tail[] = ":\toperation\n";

int main(int argc, char** argv)
{
    size_t total = 0;
    for (int i = 1; i < argc; ++i) {
        total += strlen(argv[i]) + sizeof tail - 1;
    }
    char* buf = malloc(total + 1);
    if (buf == NULL) {
        return 1;
    }
    char* p = buf;
    for (int i = 1; i < argc; ++i) {
        size_t const n = strlen(argv[i]);
        memcpy(p, argv[i], n);
        memcpy(p + n, tail, sizeof tail - 1);
        p += n + sizeof tail - 1;
    }
    for (char const* q = buf; q < p;) {
        ssize_t const n = write(1, q, (size_t)(p - q));
        if (n < 0) {
            return 1;
        }
        q += n;
    }
    free(buf);
    return 0;
}
