/* Runs a program with the arguments stored in a file, one per line: an argument vector too long to
   pass to hyperfine in one string still reaches the program whole. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        fputs("usage: with-args FILE PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (f == NULL) {
        perror(argv[1]);
        return 2;
    }
    static char data[4 << 20];
    size_t const size = fread(data, 1, sizeof data - 1, f);
    fclose(f);

    size_t lines = 0;
    for (size_t i = 0; i < size; ++i) {
        lines += data[i] == '\n';
    }
    char** args = calloc((size_t)argc + lines + 1, sizeof *args);
    if (args == NULL) {
        return 2;
    }
    size_t n = 0;
    for (int i = 2; i < argc; ++i) {
        args[n++] = argv[i];
    }
    for (char* p = data; p < data + size;) {
        char* end = memchr(p, '\n', (size_t)(data + size - p));
        if (end == NULL) {
            break;
        }
        *end = '\0';
        args[n++] = p;
        p = end + 1;
    }
    execv(args[0], args);
    perror(args[0]);
    return 127;
}
