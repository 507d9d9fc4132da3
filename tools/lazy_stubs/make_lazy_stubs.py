#!/usr/bin/env python3
"""Calls into shared libraries that are opened on first use, not at start-up.

Reads the functions that some objects call (their undefined symbols) and the functions that some
libraries define, and writes, for each function called there, a stub of the same name (hidden, so
that it binds only inside the library that links it) and a slot for its address:

  <out>.S    the stubs: a filled slot is jumped through; an empty one goes by a common thunk that
             keeps every argument register, asks the resolver for the address and jumps to it
  <out>.cpp  the libraries' sonames, the functions' names, which library holds each, the slots,
             and the set that platform/loader/lazy_library.h opens and resolves

Usage: make_lazy_stubs.py <name> <out-stem> --library SONAME=PATH... --objects OBJECT...
A called symbol that such a library defines as data cannot be reached through a stub: the build
stops with its name.
"""

import argparse
import re
import subprocess
import sys


def undefined_symbols(objects):
    names = set()
    for path in objects:
        out = subprocess.run(["nm", "-P", "-u", path], check=True, capture_output=True, text=True)
        for line in out.stdout.splitlines():
            fields = line.split()
            if fields:
                names.add(fields[0])
    return names


def defined_symbols(path):
    """Name to kind ('function' or 'data') of the dynamic symbols a library defines."""
    out = subprocess.run(["nm", "-D", "-P", "--defined-only", path], check=True,
                         capture_output=True, text=True)
    symbols = {}
    for line in out.stdout.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        name = fields[0].split("@")[0]
        kind = "function" if fields[1] in ("T", "W", "i") else "data"
        symbols.setdefault(name, kind)
    return symbols


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("out")
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--objects", nargs="+", default=[])
    args = parser.parse_args()
    if not re.fullmatch(r"[a-z_]+", args.name):
        sys.exit(f"make_lazy_stubs: bad set name {args.name}")

    libraries = []
    for entry in args.library:
        soname, _, path = entry.partition("=")
        libraries.append((soname, defined_symbols(path)))
    called = undefined_symbols(args.objects)

    stubs = []  # (symbol, library index), in name order
    for symbol in sorted(called):
        for index, (soname, symbols) in enumerate(libraries):
            kind = symbols.get(symbol)
            if kind is None:
                continue
            if kind != "function":
                sys.exit(f"make_lazy_stubs: {symbol} is data in {soname}; it cannot be opened late")
            stubs.append((symbol, index))
            break

    prefix = f"corvalis_lazy_{args.name}"
    with open(args.out + ".S", "w") as s:
        s.write("# Made by tools/lazy_stubs/make_lazy_stubs.py.\n")
        s.write("\t.text\n")
        for number, (symbol, _) in enumerate(stubs):
            s.write(f"\t.globl {symbol}\n\t.hidden {symbol}\n\t.type {symbol}, @function\n")
            s.write(f"\t.p2align 4\n{symbol}:\n\tendbr64\n")
            s.write(f"\tmovq {prefix}_slots+{8 * number}(%rip), %r11\n")
            s.write("\ttestq %r11, %r11\n\tjz 1f\n\tjmp *%r11\n")
            s.write(f"1:\tmovl ${number}, %r11d\n\tjmp {prefix}_thunk\n")
            s.write(f"\t.size {symbol}, .-{symbol}\n")
        # The thunk: the six integer argument registers, %rax (the vector count of a variadic
        # call) and %xmm0-7 are kept around the resolver's call; the stack arguments stay where
        # they are, since the stack is as it was when the jump to the function happens.
        s.write(f"\t.p2align 4\n\t.type {prefix}_thunk, @function\n{prefix}_thunk:\n")
        s.write("\tpushq %rbp\n\tmovq %rsp, %rbp\n")
        for register in ("rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax"):
            s.write(f"\tpushq %{register}\n")
        s.write("\tsubq $136, %rsp\n")
        for n in range(8):
            s.write(f"\tmovdqu %xmm{n}, {16 * n}(%rsp)\n")
        s.write("\tmovl %r11d, %edi\n")
        s.write(f"\tcall {prefix}_resolve\n")
        s.write("\tmovq %rax, %r11\n")
        for n in range(8):
            s.write(f"\tmovdqu {16 * n}(%rsp), %xmm{n}\n")
        s.write("\taddq $136, %rsp\n")
        for register in ("rax", "r9", "r8", "rcx", "rdx", "rsi", "rdi"):
            s.write(f"\tpopq %{register}\n")
        s.write("\tpopq %rbp\n\tjmp *%r11\n")
        s.write(f"\t.size {prefix}_thunk, .-{prefix}_thunk\n")
        s.write('\t.section .note.GNU-stack,"",@progbits\n')

    with open(args.out + ".cpp", "w") as c:
        c.write("// Made by tools/lazy_stubs/make_lazy_stubs.py.\n")
        c.write('#include "platform/loader/lazy_library.h"\n\n')
        c.write("namespace {\n\n")
        c.write(f"const char* const {prefix}_sonames[] = {{\n")
        for soname, _ in libraries:
            c.write(f'    "{soname}",\n')
        c.write(f"}};\n\nconst char* const {prefix}_names[] = {{\n")
        for symbol, _ in stubs:
            c.write(f'    "{symbol}",\n')
        c.write(f'    "",\n}};\n\nconst unsigned char {prefix}_library_of[] = {{\n')
        for _, index in stubs:
            c.write(f"    {index},\n")
        c.write("    0,\n};\n\n}  // namespace\n\n")
        c.write(f'extern "C" {{\n__attribute__((visibility("hidden"))) void* {prefix}_slots[{max(len(stubs), 1)}];\n')
        c.write(f'extern __attribute__((visibility("hidden"))) const LazyLibrarySet {prefix}_set;\n')
        c.write(f"const LazyLibrarySet {prefix}_set = {{\"{args.name}\", {prefix}_sonames, "
                f"{len(libraries)}, {prefix}_names, {prefix}_library_of, {prefix}_slots, "
                f"{len(stubs)}}};\n")
        c.write(f'__attribute__((visibility("hidden"))) void* {prefix}_resolve(unsigned index) {{\n')
        c.write(f"  return ResolveLazySymbol({prefix}_set, index);\n}}\n}}\n")


if __name__ == "__main__":
    main()
