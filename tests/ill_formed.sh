#!/bin/sh
# A stand-in for a program whose operation answers with what is no UTF-8: each of Unicode's kinds of ill-formed sequence, and a character whole.
for arg; do
    printf '%s:\t\340\200A\301\277\365\200\200\200\340\237\277\355\240\200\360\237\230\200\237\n' "$arg"
done
