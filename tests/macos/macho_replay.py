#!/usr/bin/python3
"""Test-only: replays a recording of the library's JNI conversation
(tests/windows/recorder.cpp, in a JVM on Linux; the format is in
tests/windows/jni_text.h) against a macOS dylib, run instruction by
instruction by the Unicorn CPU emulator, since no Mac runs here.

  macho_replay.py LIBRARY.dylib UNWINDER.dylib jni.h recording.txt

A small Mach-O loader maps the dylib and the unwinder (LLVM's libunwind as
Zig carries it, built for macOS: a Mac's libSystem holds the same code),
applies their rebases and binds, and serves what they import from libSystem
with Python functions, each the least the library needs. The JNIEnv and
JavaVM handed to the library are tables of such functions: each checks the
library's call against the next recorded one, enters the natives the JVM
entered meanwhile (nested, on the same emulated stack), and answers as the
JVM did. The replay stops with exit code 1 at the first difference, and when
a native the library registered was never entered.
"""
import os
import re
import struct
import sys

from unicorn import (UC_ARCH_ARM64, UC_ARCH_X86, UC_HOOK_CODE, UC_HOOK_MEM_FETCH_UNMAPPED, UC_HOOK_MEM_READ_UNMAPPED,
                     UC_HOOK_MEM_WRITE_UNMAPPED, UC_MODE_64, UC_MODE_ARM, UC_PROT_ALL, Uc, UcError)
from unicorn import arm64_const as A64
from unicorn import x86_const as X86

PAGE = 0x1000  # the emulator maps 4 KiB pages; segments start on page bounds
STUBS, STUB_SIZE = 0x20000000, 16
DATA = 0x21000000  # JNIEnv, JavaVM, the thread-local block, libSystem's data
STACK, STACK_SIZE = 0x30000000, 8 << 20
HEAP, HEAP_SIZE = 0x40000000, 1 << 30
RETURN = 0x2ffff000  # where every call into the emulated code returns to
IMAGE_BASES = (0x100000000, 0x200000000)

# Handles are never dereferenced: the library only hands them back. One range
# per kind, so that a handle passed where an ID belongs shows in the line.
OBJECTS, METHODS, FIELDS = 0x100000000000, 0x200000000000, 0x300000000000
SPAN, STRIDE = 0x100000000000, 16


under_way = []


def fail(message):
    sys.stderr.write("macos replay FAILED: %s\n" % message)
    for what in reversed(under_way):
        sys.stderr.write("  inside %s\n" % what)
    sys.stderr.flush()
    sys.stdout.flush()
    # Nothing of the library may run any more.
    os._exit(1)


# ---- the CPUs ------------------------------------------------------------------


class Cpu:
    """What both CPUs share: a call into the emulated code, nested or not."""

    def __init__(self, uc):
        self.uc, self.depth = uc, 0

    def arg(self, i):
        return self.uc.reg_read(self.args[i])

    def set_result(self, value):
        self.uc.reg_write(self.result_register, value & 0xFFFFFFFFFFFFFFFF)

    def sp(self):
        return self.uc.reg_read(self.sp_register)

    def pc(self):
        return self.uc.reg_read(self.pc_register)

    def call(self, function, *arguments):
        uc = self.uc
        context = uc.context_save()
        # A call made while the library runs (a nested entry) goes below the
        # stack it uses.
        sp = (self.sp() - 256) & ~15 if self.depth else STACK + STACK_SIZE - 256
        self.depth += 1
        for i, value in enumerate(arguments):
            uc.reg_write(self.args[i], value & 0xFFFFFFFFFFFFFFFF)
        self.return_to(RETURN, sp)
        run(uc, function)
        self.depth -= 1
        result = uc.reg_read(self.result_register)
        uc.context_restore(context)
        return result


class Arm64(Cpu):
    name = "arm64"
    cputype = 0x0100000C
    stub_code = struct.pack("<I", 0xD65F03C0)  # ret
    args = [getattr(A64, "UC_ARM64_REG_X%d" % i) for i in range(8)]
    result_register, sp_register, pc_register = A64.UC_ARM64_REG_X0, A64.UC_ARM64_REG_SP, A64.UC_ARM64_REG_PC

    def __init__(self):
        super().__init__(Uc(UC_ARCH_ARM64, UC_MODE_ARM))
        # The floating-point unit on, as the OS has it.
        self.uc.reg_write(A64.UC_ARM64_REG_CPACR_EL1, 0x300000)

    def variadic(self, fixed):
        """The ... arguments after `fixed` named ones: on this ABI all on the stack."""
        return StackArgs(self, self.sp())

    def va_list(self, pointer):
        return StackArgs(self, pointer)

    def return_to(self, address, sp):
        self.uc.reg_write(A64.UC_ARM64_REG_SP, sp)
        self.uc.reg_write(A64.UC_ARM64_REG_LR, address)


class X86_64(Cpu):
    name = "x86_64"
    cputype = 0x01000007
    stub_code = b"\xc3"  # ret
    args = [X86.UC_X86_REG_RDI, X86.UC_X86_REG_RSI, X86.UC_X86_REG_RDX, X86.UC_X86_REG_RCX, X86.UC_X86_REG_R8,
            X86.UC_X86_REG_R9]
    result_register, sp_register, pc_register = X86.UC_X86_REG_RAX, X86.UC_X86_REG_RSP, X86.UC_X86_REG_RIP

    def __init__(self):
        super().__init__(Uc(UC_ARCH_X86, UC_MODE_64))

    def arg(self, i):
        if i < 6:
            return self.uc.reg_read(self.args[i])
        return read_u64(self.uc, self.sp() + 8 * (i - 6 + 1))

    def variadic(self, fixed):
        """The ... arguments after `fixed` named ones: the rest of the argument
        registers, then the stack above the return address."""
        return RegisterArgs(self, fixed)

    def va_list(self, pointer):
        return SysVList(self, pointer)

    def return_to(self, address, sp):
        # As a call instruction leaves it: the return address pushed.
        self.uc.mem_write(sp - 8, struct.pack("<Q", address))
        self.uc.reg_write(X86.UC_X86_REG_RSP, sp - 8)


def run(uc, function):
    try:
        uc.emu_start(function, RETURN)
    except UcError as error:
        fail("the emulated code stopped at 0x%x: %s" % (cpu.pc(), error))


class StackArgs:
    """Arguments in 8-byte slots from an address on (Apple's arm64 ... and va_list)."""

    def __init__(self, cpu_, address):
        self.cpu, self.address = cpu_, address

    def next_int(self):
        value = read_u64(self.cpu.uc, self.address)
        self.address += 8
        return value

    def next_double(self):
        return struct.unpack("<d", struct.pack("<Q", self.next_int()))[0]


class RegisterArgs:
    """The ... arguments of an x86-64 call, read at its entry."""

    def __init__(self, cpu_, fixed):
        self.cpu, self.gp, self.fp, self.stack = cpu_, fixed, 0, cpu_.sp() + 8

    def next_int(self):
        if self.gp < 6:
            self.gp += 1
            return self.cpu.uc.reg_read(self.cpu.args[self.gp - 1])
        value = read_u64(self.cpu.uc, self.stack)
        self.stack += 8
        return value

    def next_double(self):
        if self.fp < 8:
            self.fp += 1
            bits = self.cpu.uc.reg_read(getattr(X86, "UC_X86_REG_XMM%d" % (self.fp - 1))) & 0xFFFFFFFFFFFFFFFF
        else:
            bits = read_u64(self.cpu.uc, self.stack)
            self.stack += 8
        return struct.unpack("<d", struct.pack("<Q", bits))[0]


class SysVList:
    """An x86-64 va_list: offsets into the register save area, then the stack."""

    def __init__(self, cpu_, pointer):
        self.uc = cpu_.uc
        self.gp_offset, self.fp_offset, self.overflow, self.save_area = struct.unpack(
            "<IIQQ", bytes(self.uc.mem_read(pointer, 24)))

    def next_int(self):
        if self.gp_offset < 48:
            value = read_u64(self.uc, self.save_area + self.gp_offset)
            self.gp_offset += 8
            return value
        value = read_u64(self.uc, self.overflow)
        self.overflow += 8
        return value

    def next_double(self):
        if self.fp_offset < 176:
            bits = read_u64(self.uc, self.save_area + self.fp_offset)
            self.fp_offset += 16
        else:
            bits = read_u64(self.uc, self.overflow)
            self.overflow += 8
        return struct.unpack("<d", struct.pack("<Q", bits))[0]


def read_u64(uc, address):
    return struct.unpack("<Q", bytes(uc.mem_read(address, 8)))[0]


def read_u32(uc, address):
    return struct.unpack("<I", bytes(uc.mem_read(address, 4)))[0]


def read_c_string(uc, address):
    out = bytearray()
    while True:
        chunk = bytes(uc.mem_read(address, 64))
        end = chunk.find(b"\0")
        if end >= 0:
            return bytes(out + chunk[:end])
        out += chunk
        address += 64


# ---- the Mach-O loader ---------------------------------------------------------

LC_SEGMENT_64, LC_SYMTAB, LC_DYLD_INFO_ONLY = 0x19, 0x2, 0x80000022
S_MOD_INIT_FUNC_POINTERS, S_THREAD_LOCAL_REGULAR, S_THREAD_LOCAL_ZEROFILL = 0x9, 0x11, 0x12
S_THREAD_LOCAL_INIT_FUNCTION_POINTERS = 0x15


def leb128(data, at, signed=False):
    """A LEB128 number at data[at]: its value and where the next item starts."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            if signed and byte & 0x40:
                value -= 1 << shift
            return value, at


def uleb(data, at):
    return leb128(data, at)


def sleb(data, at):
    return leb128(data, at, signed=True)


class Image:
    def __init__(self, path, base):
        self.path, self.base = path, base
        with open(path, "rb") as f:
            self.data = f.read()
        magic, cputype, _, filetype, ncmds, _, _, _ = struct.unpack_from("<IiiIIIII", self.data, 0)
        if magic != 0xFEEDFACF:
            fail("%s is not a 64-bit Mach-O file" % path)
        if cputype != cpu.cputype:
            fail("%s is not an %s image (CPU type 0x%x)" % (path, cpu.name, cputype))
        if filetype != 6:
            fail("%s is not a dylib" % path)
        self.segments, self.sections, self.symbols = [], [], {}
        self.dyld_info = None
        at = 32
        for _ in range(ncmds):
            cmd, size = struct.unpack_from("<II", self.data, at)
            if cmd == LC_SEGMENT_64:
                name = self.data[at + 8:at + 24].rstrip(b"\0").decode()
                vmaddr, vmsize, fileoff, filesize, _, _, nsects, _ = struct.unpack_from("<QQQQiiII", self.data, at + 24)
                self.segments.append((name, vmaddr, vmsize, fileoff, filesize))
                for s in range(nsects):
                    sat = at + 72 + 80 * s
                    sectname = self.data[sat:sat + 16].rstrip(b"\0").decode()
                    addr, sectsize, offset = struct.unpack_from("<QQI", self.data, sat + 32)
                    flags = struct.unpack_from("<I", self.data, sat + 64)[0]
                    self.sections.append((sectname, addr, sectsize, offset, flags & 0xFF))
            elif cmd == LC_DYLD_INFO_ONLY:
                self.dyld_info = struct.unpack_from("<10I", self.data, at + 8)
            elif cmd == LC_SYMTAB:
                symoff, nsyms, stroff, _ = struct.unpack_from("<4I", self.data, at + 8)
                for i in range(nsyms):
                    strx, ntype, nsect, _, value = struct.unpack_from("<IBBHQ", self.data, symoff + 16 * i)
                    # Defined in a section and external: what others may bind to.
                    if ntype & 0x0E == 0x0E and ntype & 0x01 and nsect:
                        end = self.data.index(b"\0", stroff + strx)
                        self.symbols[self.data[stroff + strx:end].decode()] = value + base
            at += size
        if self.dyld_info is None:
            fail("%s has no LC_DYLD_INFO_ONLY (rebase and bind opcodes)" % path)
        self.end = base + max(v + s for _, v, s, _, _ in self.segments)

    def map(self, uc):
        for _, vmaddr, vmsize, fileoff, filesize in self.segments:
            if vmsize == 0:
                continue
            start = self.base + vmaddr
            uc.mem_map(start, (vmsize + PAGE - 1) & ~(PAGE - 1), UC_PROT_ALL)
            uc.mem_write(start, self.data[fileoff:fileoff + filesize])

    def section(self, name):
        for sectname, addr, size, _, _ in self.sections:
            if sectname == name:
                return addr + self.base, size
        return 0, 0

    def sections_of_type(self, kind):
        return [(addr + self.base, size, offset) for _, addr, size, offset, t in self.sections if t == kind]

    def segment_address(self, index):
        return self.base + self.segments[index][1]

    def rebase(self, uc):
        off, size = self.dyld_info[0], self.dyld_info[1]
        data, at, end = self.data, off, off + size
        address = 0

        def rebase_at(a):
            uc.mem_write(a, struct.pack("<Q", read_u64(uc, a) + self.base))

        while at < end:
            byte = data[at]
            at += 1
            op, imm = byte & 0xF0, byte & 0x0F
            if op == 0x00:
                break
            elif op == 0x10:
                if imm != 1:
                    fail("%s: rebase of type %d" % (self.path, imm))
            elif op == 0x20:
                offset, at = uleb(data, at)
                address = self.segment_address(imm) + offset
            elif op == 0x30:
                delta, at = uleb(data, at)
                address += delta
            elif op == 0x40:
                address += imm * 8
            elif op == 0x50:
                for _ in range(imm):
                    rebase_at(address)
                    address += 8
            elif op == 0x60:
                count, at = uleb(data, at)
                for _ in range(count):
                    rebase_at(address)
                    address += 8
            elif op == 0x70:
                rebase_at(address)
                delta, at = uleb(data, at)
                address += 8 + delta
            elif op == 0x80:
                count, at = uleb(data, at)
                skip, at = uleb(data, at)
                for _ in range(count):
                    rebase_at(address)
                    address += 8 + skip
            else:
                fail("%s: unknown rebase opcode 0x%x" % (self.path, byte))

    def binds(self, which):
        """(address, symbol, addend) of the bind (0) or lazy bind (1) stream."""
        off, size = (self.dyld_info[2], self.dyld_info[3]) if which == 0 else (self.dyld_info[6], self.dyld_info[7])
        data, at, end = self.data, off, off + size
        address, symbol, addend = 0, None, 0
        while at < end:
            byte = data[at]
            at += 1
            op, imm = byte & 0xF0, byte & 0x0F
            if op == 0x00:
                if which == 0:
                    break
            elif op in (0x10, 0x30):
                pass  # every import comes from libSystem (checked by check_dylib.sh)
            elif op == 0x20:
                _, at = uleb(data, at)
            elif op == 0x40:
                end_of_name = data.index(b"\0", at)
                symbol = data[at:end_of_name].decode()
                at = end_of_name + 1
            elif op == 0x50:
                if imm != 1:
                    fail("%s: bind of type %d" % (self.path, imm))
            elif op == 0x60:
                addend, at = sleb(data, at)
            elif op == 0x70:
                offset, at = uleb(data, at)
                address = self.segment_address(imm) + offset
            elif op == 0x80:
                delta, at = uleb(data, at)
                address = (address + delta) & 0xFFFFFFFFFFFFFFFF
            elif op == 0x90:
                yield address, symbol, addend
                address += 8
            elif op == 0xA0:
                yield address, symbol, addend
                delta, at = uleb(data, at)
                address = (address + 8 + delta) & 0xFFFFFFFFFFFFFFFF
            elif op == 0xB0:
                yield address, symbol, addend
                address += 8 + imm * 8
            elif op == 0xC0:
                count, at = uleb(data, at)
                skip, at = uleb(data, at)
                for _ in range(count):
                    yield address, symbol, addend
                    address += 8 + skip
            else:
                fail("%s: unknown bind opcode 0x%x" % (self.path, byte))


# ---- what the images import: libSystem in Python -------------------------------

stubs = []  # (name, function) by stub number
stub_numbers = {}


def stub_address(name, function):
    if name not in stub_numbers:
        stub_numbers[name] = len(stubs)
        stubs.append((name, function))
        cpu.uc.mem_write(STUBS + STUB_SIZE * stub_numbers[name], cpu.stub_code)
    return STUBS + STUB_SIZE * stub_numbers[name]


def on_stub(uc, address, size, _):
    name, function = stubs[(address - STUBS) // STUB_SIZE]
    result = function()
    if result is not None:
        cpu.set_result(result)


class Heap:
    """malloc and free: blocks of a size class reused, the rest handed out in order."""

    def __init__(self):
        self.top = HEAP
        self.free_blocks = {}
        self.sizes = {}

    def allocate(self, size, alignment=16):
        size = max(16, (size + 15) & ~15)
        if alignment <= 16 and self.free_blocks.get(size):
            address = self.free_blocks[size].pop()
        else:
            address = (self.top + alignment - 1) & ~(alignment - 1)
            self.top = address + size
            if self.top > HEAP + HEAP_SIZE:
                fail("the emulated heap is exhausted")
        self.sizes[address] = size
        return address

    def free(self, address):
        if address == 0:
            return
        size = self.sizes.pop(address, None)
        if size is None:
            fail("free of 0x%x, which malloc never handed out" % address)
        self.free_blocks.setdefault(size, []).append(address)


def c_format(fmt, args):
    """printf's formatting for the conversions a C++ runtime uses."""
    out = bytearray()
    i = 0
    while i < len(fmt):
        c = fmt[i:i + 1]
        if c != b"%":
            out += c
            i += 1
            continue
        m = re.match(rb"%([-+ #0]*)(\*|\d*)(?:\.(\*|\d*))?(hh|h|ll|l|z|j|t|L)?([diouxXcspfFeEgGa%])", fmt[i:])
        if not m:
            out += fmt[i:]
            break
        i += m.end()
        flags, width, precision, _, conv = m.groups()
        if conv == b"%":
            out += b"%"
            continue
        width = args.next_int() & 0xFFFFFFFF if width == b"*" else int(width or 0)
        if precision == b"*":
            precision = args.next_int() & 0xFFFFFFFF
        elif precision is not None:
            precision = int(precision or 0)
        conversion = "%" + flags.decode() + (str(width) if width else "") + (
            "." + str(precision) if precision is not None else "")
        if conv in b"fFeEgGa":
            out += ((conversion + conv.decode().replace("a", "e")) % args.next_double()).encode()
        elif conv == b"s":
            text = read_c_string(cpu.uc, args.next_int())
            if precision is not None:
                text = text[:precision]
            out += text.rjust(width) if width and b"-" not in flags else text.ljust(width)
        elif conv == b"c":
            out += bytes([args.next_int() & 0xFF])
        elif conv == b"p":
            out += ("0x%x" % args.next_int()).encode()
        else:
            value = args.next_int()
            length = m.group(4)
            bits = 64 if length in (b"l", b"ll", b"z", b"j", b"t") else 32
            value &= (1 << bits) - 1
            if conv in b"di" and value >> (bits - 1):
                value -= 1 << bits
            out += ((conversion + conv.decode().replace("u", "d")) % value).encode()
    return bytes(out)


class LibSystem:
    """The libSystem functions the images import, by Mach-O symbol name."""

    def __init__(self):
        self.heap = Heap()
        self.data_top = DATA + 0x10000
        self.errno = self.data(8)
        self.stderr_file = self.data(64)
        self.stderrp = self.data(8)
        cpu.uc.mem_write(self.stderrp, struct.pack("<Q", self.stderr_file))
        # The ctype table: inline character tests read it; none of the
        # library's may give a wrong answer from zeros, so a read shows as a
        # difference in the replay.
        self.rune_locale = self.data(4096 * 3)
        self.at_exit = []
        self.tls_block = 0

    def data(self, size):
        address = self.data_top
        self.data_top += (size + 15) & ~15
        return address

    def data_symbol(self, name):
        return {"___stderrp": self.stderrp, "__DefaultRuneLocale": self.rune_locale}.get(name)

    # memory
    def f_malloc(self):
        return self.heap.allocate(cpu.arg(0))

    def f_calloc(self):
        size = cpu.arg(0) * cpu.arg(1)
        address = self.heap.allocate(size)
        cpu.uc.mem_write(address, bytes(size))
        return address

    def f_realloc(self):
        old, size = cpu.arg(0), cpu.arg(1)
        new = self.heap.allocate(size)
        if old:
            keep = min(self.heap.sizes.get(old, 0), size)
            cpu.uc.mem_write(new, bytes(cpu.uc.mem_read(old, keep)))
            self.heap.free(old)
        return new

    def f_aligned_alloc(self):
        return self.heap.allocate(cpu.arg(1), max(16, cpu.arg(0)))

    def f_free(self):
        self.heap.free(cpu.arg(0))

    def f_memcpy(self):
        destination, source, size = cpu.arg(0), cpu.arg(1), cpu.arg(2)
        if size:
            cpu.uc.mem_write(destination, bytes(cpu.uc.mem_read(source, size)))
        return destination

    def f_bzero(self):
        if cpu.arg(1):
            cpu.uc.mem_write(cpu.arg(0), bytes(cpu.arg(1)))

    f___bzero = f_bzero

    def f_memchr(self):
        start, wanted, size = cpu.arg(0), cpu.arg(1) & 0xFF, cpu.arg(2)
        at = bytes(cpu.uc.mem_read(start, size)).find(bytes([wanted])) if size else -1
        return 0 if at < 0 else start + at

    def f_strlen(self):
        return len(read_c_string(cpu.uc, cpu.arg(0)))

    def f_strcmp(self):
        a, b = read_c_string(cpu.uc, cpu.arg(0)), read_c_string(cpu.uc, cpu.arg(1))
        return (a > b) - (a < b)

    def f_strncmp(self):
        n = cpu.arg(2)
        a, b = read_c_string(cpu.uc, cpu.arg(0))[:n], read_c_string(cpu.uc, cpu.arg(1))[:n]
        return (a > b) - (a < b)

    # output, on failure paths only
    def write_out(self, data):
        sys.stderr.write("[library] " + data.decode("utf-8", "replace"))

    def f_fwrite(self):
        self.write_out(bytes(cpu.uc.mem_read(cpu.arg(0), cpu.arg(1) * cpu.arg(2))))
        return cpu.arg(2)

    def f_fputc(self):
        self.write_out(bytes([cpu.arg(0) & 0xFF]))
        return cpu.arg(0) & 0xFF

    def f_fflush(self):
        return 0

    def f_fprintf(self):
        text = c_format(read_c_string(cpu.uc, cpu.arg(1)), cpu.variadic(2))
        self.write_out(text)
        return len(text)

    def f_vfprintf(self):
        text = c_format(read_c_string(cpu.uc, cpu.arg(1)), cpu.va_list(cpu.arg(2)))
        self.write_out(text)
        return len(text)

    def f_snprintf(self):
        buffer, size = cpu.arg(0), cpu.arg(1)
        text = c_format(read_c_string(cpu.uc, cpu.arg(2)), cpu.variadic(3))
        if size:
            cpu.uc.mem_write(buffer, text[:size - 1] + b"\0")
        return len(text)

    def f_strerror_r(self):
        if cpu.arg(2):
            cpu.uc.mem_write(cpu.arg(1), b"error\0"[:cpu.arg(2)])
        return 0

    def f_getenv(self):
        # The replay's own environment, as the recording JVM had the test's.
        value = os.environb.get(read_c_string(cpu.uc, cpu.arg(0)))
        if value is None:
            return 0
        address = self.heap.allocate(len(value) + 1)
        cpu.uc.mem_write(address, value + b"\0")
        return address

    def f___error(self):
        return self.errno

    def f_abort(self):
        fail("the library called abort()")

    # one thread, which never waits
    def f_pthread_mutex_lock(self):
        return 0

    f_pthread_mutex_trylock = f_pthread_mutex_unlock = f_pthread_mutex_destroy = f_pthread_cond_destroy = \
        f_pthread_cond_broadcast = f_pthread_mutex_lock

    def f_pthread_cond_wait(self):
        fail("the library waits on a condition: nothing else runs here to signal it")

    def f_pthread_self(self):
        return DATA + 0x100

    def f_pthread_mach_thread_np(self):
        return 0x103

    # the loader's services
    def f___cxa_atexit(self):
        self.at_exit.append((cpu.arg(0), cpu.arg(1)))
        return 0

    def f_dlopen(self):
        return 0

    f_dlsym = f_dlopen

    def f_dladdr(self):
        return 0

    def f__dyld_register_func_for_remove_image(self):
        return None

    def f__dyld_find_unwind_sections(self):
        address, info = cpu.arg(0), cpu.arg(1)
        for image in images:
            if image.base <= address < image.end:
                eh_frame, eh_size = image.section("__eh_frame")
                unwind_info, unwind_size = image.section("__unwind_info")
                cpu.uc.mem_write(info, struct.pack("<5Q", image.base, eh_frame, eh_size, unwind_info, unwind_size))
                return 1
        return 0

    def f__tlv_bootstrap(self):
        # The thunk of every thread-local variable: its descriptor in the
        # first argument, the offset into the thread's block at +16.
        return self.tls_block + read_u64(cpu.uc, cpu.arg(0) + 16)


def not_served(name):
    def stop():
        fail("the library called %s, which the replay does not serve" % name)
    return stop


def map_memory():
    uc = cpu.uc
    uc.mem_map(STUBS, 0x100000, UC_PROT_ALL)
    uc.mem_map(DATA, 0x1000000, UC_PROT_ALL)
    uc.mem_map(STACK, STACK_SIZE, UC_PROT_ALL)
    uc.mem_map(HEAP, HEAP_SIZE, UC_PROT_ALL)
    uc.mem_map(RETURN & ~(PAGE - 1), PAGE, UC_PROT_ALL)
    uc.hook_add(UC_HOOK_CODE, on_stub, begin=STUBS, end=STUBS + 0x100000 - 1)

    def on_unmapped(uc_, access, address, size, value, _):
        fail("the emulated code touched unmapped memory at 0x%x (pc 0x%x)" % (address, cpu.pc()))

    uc.hook_add(UC_HOOK_MEM_READ_UNMAPPED | UC_HOOK_MEM_WRITE_UNMAPPED | UC_HOOK_MEM_FETCH_UNMAPPED, on_unmapped)


def load_images(paths):
    uc = cpu.uc
    loaded = [Image(path, base) for path, base in zip(paths, IMAGE_BASES)]
    for image in loaded:
        image.map(uc)
        image.rebase(uc)
    images.extend(loaded)
    for image in loaded:
        for which in (0, 1):
            for address, symbol, addend in image.binds(which):
                uc.mem_write(address, struct.pack("<Q", (resolve(symbol) + addend) & 0xFFFFFFFFFFFFFFFF))
    return loaded


def resolve(symbol):
    for image in images:
        if symbol in image.symbols:
            return image.symbols[symbol]
    data = libsystem.data_symbol(symbol)
    if data is not None:
        return data
    # C names carry a leading underscore in Mach-O.
    function = getattr(libsystem, "f_" + symbol[1:], None) if symbol.startswith("_") else None
    return stub_address(symbol, function or not_served(symbol))


def start_image(image):
    """What dyld does before anyone calls in: the thread's block of
    thread-locals from its template, then the static initialisers."""
    uc = cpu.uc
    template = sorted(image.sections_of_type(S_THREAD_LOCAL_REGULAR) +
                      image.sections_of_type(S_THREAD_LOCAL_ZEROFILL))
    if template:
        start = template[0][0]
        size = max(a + s for a, s, _ in template) - start
        libsystem.tls_block = libsystem.heap.allocate(size)
        uc.mem_write(libsystem.tls_block, bytes(size))
        for address, size_, _ in image.sections_of_type(S_THREAD_LOCAL_REGULAR):
            uc.mem_write(libsystem.tls_block + address - start, bytes(uc.mem_read(address, size_)))
    for kind in (S_THREAD_LOCAL_INIT_FUNCTION_POINTERS, S_MOD_INIT_FUNC_POINTERS):
        for address, size, _ in image.sections_of_type(kind):
            for at in range(address, address + size, 8):
                under_way.append("the static initialiser at 0x%x" % read_u64(uc, at))
                cpu.call(read_u64(uc, at), 0, 0, 0, 0, 0)
                under_way.pop()


images = []
cpu = None
libsystem = None


# ---- the recording -------------------------------------------------------------


class Event:
    def __init__(self, number, text):
        self.line, self.text, self.words = number, text, text.split()


events = []
next_event = 0
class_note = ""  # the class of the next RegisterNatives, from its note


def read_recording(path):
    with open(path, "rb") as f:
        for number, raw in enumerate(f.read().split(b"\n"), 1):
            text = raw.decode("latin-1").rstrip("\r")
            if text.strip():
                events.append(Event(number, text))


def peek():
    global next_event, class_note
    while next_event < len(events) and events[next_event].words[0] == "#":
        note = events[next_event].text
        if " on " in note:
            class_note = note[note.index(" on ") + 4:]
        next_event += 1
    return events[next_event] if next_event < len(events) else None


def take(wanted):
    global next_event
    event = peek()
    if event is None:
        fail("the recording ends where the library made: " + wanted)
    next_event += 1
    return event


def at_line(event):
    return "recording line %d" % event.line


def shown(line):
    return line if len(line) <= 300 else line[:300] + " ... (%d more characters)" % (len(line) - 300)


def difference(recorded, actual):
    r, a = recorded.split(), actual.split()
    where = ""
    for position in range(max(len(r), len(a))):
        if position >= len(r) or position >= len(a) or r[position] != a[position]:
            where = "\n  first difference at word %d: recorded %s, library %s" % (
                position + 1, shown(r[position]) if position < len(r) else "nothing more",
                shown(a[position]) if position < len(a) else "nothing more")
            break
    return "\n  recorded: %s\n  library:  %s%s" % (shown(recorded), shown(actual), where)


# ---- words: the recording's text of values ------------------------------------

HANDLE_BASES = {"o": OBJECTS, "m": METHODS, "f": FIELDS}
PRIMITIVE_BITS = {"Z": (8, False), "B": (8, True), "C": (16, False), "S": (16, True), "I": (32, True),
                  "J": (64, True), "R": (32, True)}
descriptors = {}  # method token -> descriptor


def token(value, letter):
    if value == 0:
        return "null"
    base = HANDLE_BASES[letter]
    if base < value < base + SPAN and (value - base) % STRIDE == 0:
        return "%s%d" % (letter, (value - base) // STRIDE)
    return "%s?0x%x" % (letter, value)


def primitive_word(letter, bits):
    if letter == "F":
        return "F%08x" % (bits & 0xFFFFFFFF)
    if letter == "D":
        return "D%016x" % (bits & 0xFFFFFFFFFFFFFFFF)
    width, signed = PRIMITIVE_BITS[letter]
    value = bits & ((1 << width) - 1)
    if signed and value >> (width - 1):
        value -= 1 << width
    return "%s%d" % (letter, value)


def double_bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def quote(data):
    return '"' + "".join(chr(c) if 0x20 < c < 0x7F and c not in (0x22, 0x5C) else "\\x%02x" % c for c in data) + '"'


def quote_utf16(units):
    return 'u"' + "".join(chr(c) if 0x20 < c < 0x7F and c not in (0x22, 0x5C) else "\\u%04x" % c
                          for c in units) + '"'


def unquote(word, prefix, escape, event):
    if not (word.startswith(prefix + '"') and word.endswith('"') and len(word) >= len(prefix) + 2):
        fail("%s: a %s\"text\" expected, found %s" % (at_line(event), prefix, word))
    body, units, i = word[len(prefix) + 1:-1], [], 0
    digits = 2 if escape == "x" else 4
    while i < len(body):
        if body[i] == "\\" and body[i + 1:i + 2] == escape:
            units.append(int(body[i + 2:i + 2 + digits], 16))
            i += 2 + digits
        else:
            units.append(ord(body[i]))
            i += 1
    return units


def decode(word, letter, event):
    """A word of the recording as the value the library is handed."""
    if letter in HANDLE_BASES:
        if word == "null":
            return 0
        if len(word) < 2 or word[0] != letter or not word[1:].isdigit():
            fail("%s: a handle or ID expected, found %s" % (at_line(event), word))
        return HANDLE_BASES[letter] + int(word[1:]) * STRIDE
    if len(word) < 2 or word[0] != letter:
        fail("%s: a value of another type expected, found %s" % (at_line(event), word))
    if letter in "FD":
        return int(word[1:], 16)
    return int(word[1:]) & 0xFFFFFFFFFFFFFFFF


def param_letters(descriptor):
    letters, i = "", 1
    while i < len(descriptor) and descriptor[i] != ")":
        start = i
        while descriptor[i] == "[":
            i += 1
        if descriptor[i] == "L":
            i = descriptor.index(";", i)
        letters += "L" if i > start or descriptor[i] == "L" else descriptor[i]
        i += 1
    return letters


def result_letter(descriptor):
    c = descriptor[descriptor.index(")") + 1]
    return "L" if c == "[" else c


# ---- the JNI function table, from jni.h ---------------------------------------

REFERENCE_TYPES = {"jobject", "jclass", "jstring", "jthrowable", "jarray", "jweak", "jobjectArray"} | {
    "j%sArray" % t for t in ("boolean", "byte", "char", "short", "int", "long", "float", "double")}
PRIMITIVE_TYPES = {"jboolean": "Z", "jbyte": "B", "jchar": "C", "jshort": "S", "jint": "I", "jsize": "I",
                   "jlong": "J", "jfloat": "F", "jdouble": "D", "jobjectRefType": "R"}


def kind_of(c_type):
    """How a parameter or result of a JNI function travels in a line."""
    t = " ".join(c_type.replace("*", " * ").split())
    if t in REFERENCE_TYPES:
        return "o"
    if t == "jmethodID":
        return "m"
    if t == "jfieldID":
        return "f"
    if t in PRIMITIVE_TYPES:
        return PRIMITIVE_TYPES[t]
    if t == "void":
        return "-"
    if t == "const char *":
        return "text"
    if t == "va_list":
        return "va_list"
    if t == "jboolean *":
        return "out"
    m = re.fullmatch(r"const (j\w+) \*", t)
    if m and m.group(1) in PRIMITIVE_TYPES:
        return "values:" + PRIMITIVE_TYPES[m.group(1)]
    return "other:" + t


def jni_functions(header):
    """Each slot of the JNIEnv table: (name, result kind, parameter kinds)."""
    with open(header) as f:
        text = f.read()
    start = text.index("struct JNINativeInterface_ {")
    body = text[start:text.index("};", start)]
    slots = []
    for m in re.finditer(r"void\s*\*\s*(reserved\d)\s*;|([\w ]+?\**)\s*\(JNICALL\s*\*\s*(\w+)\)\s*\(([^)]*)\)\s*;",
                         body):
        if m.group(1):
            slots.append((m.group(1), None, None))
            continue
        params = []
        for param in m.group(4).split(",")[1:]:  # after JNIEnv *env
            param = " ".join(param.split())
            if param == "...":
                params.append("...")
            else:
                params.append(kind_of(re.sub(r"\w+$", "", param)))
        slots.append((m.group(3), kind_of(m.group(2)), params))
    return slots


# ---- buffers the JVM hands the library ----------------------------------------


class Buffers:
    def __init__(self):
        self.live = {}  # address -> (number, kind, count)
        self.handed_out = 0

    def token(self, address):
        if address == 0:
            return "null"
        if address in self.live:
            return "b%d" % self.live[address][0]
        return "b?0x%x" % address


buffers = Buffers()
# Each element as its bits; primitive_word reads the sign.
ELEMENT = {"Z": "<B", "B": "<B", "C": "<H", "S": "<H", "I": "<I", "J": "<Q", "F": "<I", "D": "<Q"}


def contents_bytes(kind, event, first):
    """What a recorded buffer holds (from word `first`), and its count."""
    words = event.words
    if kind in ('"', "u"):
        if len(words) != first + 1:
            fail("%s: one quoted text expected at word %d" % (at_line(event), first + 1))
        if kind == '"':
            units = unquote(words[first], "", "x", event)
            return bytes(units) + b"\0", len(units)
        units = unquote(words[first], "u", "u", event)
        return struct.pack("<%dH" % (len(units) + 1), *units, 0), len(units)
    out = bytearray()
    size = struct.calcsize(ELEMENT[kind])
    for word in words[first:]:
        out += struct.pack(ELEMENT[kind], decode(word, kind, event) & ((1 << (8 * size)) - 1))
    return bytes(out), len(words) - first


def contents_words(kind, address, count):
    uc = cpu.uc
    if address == 0:
        return ["null"]
    if kind == '"':
        return [quote(read_c_string(uc, address))]
    if kind == "u":
        return [quote_utf16(struct.unpack("<%dH" % count, bytes(uc.mem_read(address, 2 * count))))]
    size = struct.calcsize(ELEMENT[kind])
    data = bytes(uc.mem_read(address, size * count)) if count else b""
    return [primitive_word(kind, struct.unpack_from(ELEMENT[kind], data, i * size)[0]) for i in range(count)]


# ---- the stand-in JNIEnv and JavaVM --------------------------------------------

ENV, ENV_TABLE, VM, VM_TABLE = DATA + 0x1000, DATA + 0x2000, DATA + 0x3000, DATA + 0x3100
natives = []  # [class, name, descriptor, function, entered], in the order bound
counts = {"calls": 0, "entries": 0, "nested": 0, "exceptions": 0}
state = {"pending": False}


def answer(call):
    """Checks a call of the library against the recording, replays the
    calls into the library made while the JVM ran it, and gives its answer."""
    recorded = take(call)
    if recorded.text != call:
        fail("the library's JNI call #%d differs from %s:%s" % (counts["calls"] + 1, at_line(recorded),
                                                                 difference(recorded.text, call)))
    counts["calls"] += 1
    while peek() is not None and peek().words[0] == "enter":
        enter_native(take("a call into the library"))
    ret = take("the answer to " + call)
    if len(ret.words) < 3 or ret.words[0] != "ret":
        fail("%s: the answer to %s expected" % (at_line(ret), call))
    state["pending"] = ret.words[2] == "pending"
    return ret


def answered_value(ret, kind):
    if kind == "-":
        return None
    if kind in ("F", "D"):
        fail("%s: a floating-point answer, which the replay does not hand over" % at_line(ret))
    value = decode(ret.words[1], kind, ret)
    if kind == "m" and value:
        if len(ret.words) != 4:
            fail(at_line(ret) + ": a method ID answered without its descriptor")
        descriptors[ret.words[1]] = "".join(map(chr, unquote(ret.words[3], "", "x", ret)))
    return value


def call_words(name, params):
    """The line of a call: each argument as its word, read from the CPU."""
    words = ["call", name]
    last_int, method = 0, 0
    for i, kind in enumerate(params):
        value = cpu.arg(1 + i)
        if kind in HANDLE_BASES:
            words.append(token(value, kind))
            if kind == "m":
                method = value
        elif kind in PRIMITIVE_BITS:
            words.append(primitive_word(kind, value))
            if kind == "I":
                last_int = int(words[-1][1:])
        elif kind == "text":
            words.append(quote(read_c_string(cpu.uc, value)) if value else "null")
        elif kind == "out":
            words.append("&" if value else "null")
        elif kind.startswith("values:"):
            words += contents_words(kind[-1], value, last_int)
        elif kind == "va_list":
            words += variadic_words(method, cpu.va_list(value))
        else:
            return None  # the replay does not read such arguments
    return words


def variadic_words(method, arguments):
    descriptor = descriptors.get(token(method, "m"))
    if descriptor is None:
        fail("arguments of a call of method %s, whose descriptor is unknown" % token(method, "m"))
    words = []
    for c in param_letters(descriptor):
        if c == "L":
            words.append(token(arguments.next_int(), "o"))
        elif c == "F":
            words.append(primitive_word("F", float_bits(arguments.next_double())))
        elif c == "D":
            words.append(primitive_word("D", double_bits(arguments.next_double())))
        else:
            words.append(primitive_word(c, arguments.next_int()))
    return words


def plain(name, result, params):
    def function():
        words = call_words(name, params)
        if words is None or result.startswith("other:"):
            unsupported(name)()
        return answered_value(answer(" ".join(words)), result)
    return function


def unsupported(name):
    def function():
        following = peek()
        fail("the library called %s, which the replay does not answer; the recording has next: %s" % (
            name, following.text if following else "nothing"))
    return function


def buffer_kind(name):
    if name.startswith("GetStringUTF") or name.startswith("ReleaseStringUTF"):
        return '"'
    if "String" in name:
        return "u"
    m = re.match(r"(?:Get|Release|Set)(Boolean|Byte|Char|Short|Int|Long|Float|Double)Array", name)
    return PRIMITIVE_TYPES["j" + m.group(1).lower()] if m else None


def region_read(name):
    kind = buffer_kind(name)

    def function():
        owner, start, length, buffer = cpu.arg(1), cpu.arg(2), cpu.arg(3), cpu.arg(4)
        ret = answer("call %s %s %s %s" % (name, token(owner, "o"), primitive_word("I", start),
                                           primitive_word("I", length)))
        if state["pending"]:
            return
        data, count = contents_bytes(kind, ret, 3)
        length = int(primitive_word("I", length)[1:])
        # UTF-8 may take more bytes than characters; the JVM ends it with a NUL.
        if kind != '"':
            if count != length:
                fail("%s: %d elements expected, the recording has %d" % (at_line(ret), length, count))
            data = data[:len(data) - (2 if kind == "u" else 0)]
        cpu.uc.mem_write(buffer, data)
    return function


def hand_buffer(ret, kind, is_copy, first):
    if ret.words[1] == "null":
        return 0
    data, count = contents_bytes(kind, ret, first)
    # An empty array's buffer needs an address of its own too.
    address = libsystem.heap.allocate(max(1, len(data)))
    cpu.uc.mem_write(address, data)
    buffers.handed_out += 1
    buffers.live[address] = (buffers.handed_out, kind, count)
    if "b%d" % buffers.handed_out != ret.words[1]:
        fail("%s hands out buffer %s where the replay counts b%d" % (at_line(ret), ret.words[1], buffers.handed_out))
    if is_copy and ret.words[3] != "-":
        cpu.uc.mem_write(is_copy, bytes([decode(ret.words[3], "Z", ret) & 0xFF]))
    return address


def handing(name):
    kind = buffer_kind(name)

    def function():
        owner, is_copy = cpu.arg(1), cpu.arg(2)
        ret = answer("call %s %s %s" % (name, token(owner, "o"), "&" if is_copy else "null"))
        return hand_buffer(ret, kind, is_copy, 4)
    return function


def get_primitive_array_critical():
    owner, is_copy = cpu.arg(1), cpu.arg(2)
    ret = answer("call GetPrimitiveArrayCritical %s %s" % (token(owner, "o"), "&" if is_copy else "null"))
    if ret.words[1] == "null":
        return 0
    if len(ret.words) < 5 or len(ret.words[4]) != 2 or ret.words[4][0] != "[":
        fail(at_line(ret) + ": the array's type expected at word 5")
    return hand_buffer(ret, ret.words[4][1], is_copy, 5)


def taking(name, with_mode):
    def function():
        owner, data = cpu.arg(1), cpu.arg(2)
        words = ["call", name, token(owner, "o"), buffers.token(data)]
        mode = None
        if with_mode:
            mode = int(primitive_word("I", cpu.arg(3))[1:])
            words.append("I%d" % mode)
            buffer = buffers.live.get(data)
            if buffer is not None and mode != 2:  # JNI_ABORT writes nothing back
                words += contents_words(buffer[1], data, buffer[2])
        answer(" ".join(words))
        if mode != 1 and data in buffers.live:  # JNI_COMMIT keeps the buffer
            del buffers.live[data]
            libsystem.heap.free(data)
    return function


def new_string():
    units, length = cpu.arg(1), cpu.arg(2)
    count = int(primitive_word("I", length)[1:])
    words = ["call", "NewString"] + contents_words("u", units, count) + ["I%d" % count]
    return answered_value(answer(" ".join(words)), "o")


def register_natives():
    clazz, methods, count = cpu.arg(1), cpu.arg(2), int(primitive_word("I", cpu.arg(3))[1:])
    words = ["call", "RegisterNatives", token(clazz, "o"), "I%d" % count]
    bound = []
    for i in range(count):
        name, signature, function = struct.unpack("<3Q", bytes(cpu.uc.mem_read(methods + 24 * i, 24)))
        name, signature = read_c_string(cpu.uc, name), read_c_string(cpu.uc, signature)
        words += [quote(name), quote(signature)]
        bound.append([class_note, name.decode(), signature.decode(), function, False])
    ret = answer(" ".join(words))
    natives.extend(bound)
    return answered_value(ret, "I")


def get_java_vm():
    out = cpu.arg(1)
    ret = answer("call GetJavaVM %s" % ("&" if out else "null"))
    result = answered_value(ret, "I")
    if result == 0:
        cpu.uc.mem_write(out, struct.pack("<Q", VM))
    return result


def get_env():
    out, version = cpu.arg(1), cpu.arg(2)
    ret = answer("call GetEnv %s" % primitive_word("I", version))
    result = answered_value(ret, "I")
    if result == 0:
        cpu.uc.mem_write(out, struct.pack("<Q", ENV))
    return result


SPECIAL = {"GetPrimitiveArrayCritical": get_primitive_array_critical, "NewString": new_string,
           "RegisterNatives": register_natives, "GetJavaVM": get_java_vm}


def install_tables(header):
    table = []
    for name, result, params in jni_functions(header):
        if result is None:
            function = unsupported(name)
        elif name in SPECIAL:
            function = SPECIAL[name]
        elif re.fullmatch(r"Get\w+ArrayRegion|GetStringRegion|GetStringUTFRegion", name):
            function = region_read(name)
        elif re.fullmatch(r"GetString(UTF)?Chars|GetStringCritical|Get\w+ArrayElements", name):
            function = handing(name)
        elif re.fullmatch(r"ReleaseString(UTF)?Chars|ReleaseStringCritical", name):
            function = taking(name, False)
        elif re.fullmatch(r"Release\w+ArrayElements|ReleasePrimitiveArrayCritical", name):
            function = taking(name, True)
        elif "..." in params or "DefineClass" == name:
            function = unsupported(name)
        else:
            function = plain(name, result, params)
        table.append(stub_address("JNI " + name, function))
    cpu.uc.mem_write(ENV_TABLE, struct.pack("<%dQ" % len(table), *table))
    cpu.uc.mem_write(ENV, struct.pack("<Q", ENV_TABLE))
    vm_table = [stub_address("JavaVM reserved%d" % i, unsupported("a reserved JavaVM slot")) for i in range(3)]
    vm_table += [stub_address("JavaVM " + n, unsupported(n)) for n in
                 ("DestroyJavaVM", "AttachCurrentThread", "DetachCurrentThread")]
    vm_table += [stub_address("JavaVM GetEnv", get_env),
                 stub_address("JavaVM AttachCurrentThreadAsDaemon", unsupported("AttachCurrentThreadAsDaemon"))]
    cpu.uc.mem_write(VM_TABLE, struct.pack("<8Q", *vm_table))
    cpu.uc.mem_write(VM, struct.pack("<Q", VM_TABLE))


# ---- calls into the library ----------------------------------------------------


def expect_exit(result):
    actual = "exit %s %s" % (result, "pending" if state["pending"] else "ok")
    recorded = take(actual)
    if recorded.text != actual:
        fail("the library returned where the recording differs, %s:%s" % (at_line(recorded),
                                                                           difference(recorded.text, actual)))


def enter_native(entry):
    words = entry.words
    if len(words) < 5:
        fail(at_line(entry) + ": malformed entry")
    number = int(words[1])
    if number >= len(natives):
        fail("%s enters native #%s, but the library bound only %d" % (at_line(entry), words[1], len(natives)))
    native = natives[number]
    if native[1] != words[2] or native[2] != words[3]:
        fail("%s enters %s%s as native #%s, but the library bound %s%s there" % (
            at_line(entry), words[2], words[3], words[1], native[1], native[2]))
    letters = param_letters(native[2])
    if len(words) != 5 + len(letters):
        fail(at_line(entry) + ": wrong number of arguments")
    if any(c not in "ZIJL" for c in letters) or result_letter(native[2]) not in "VZIJL":
        fail("no caller for the shape of " + native[1] + native[2])
    arguments = [decode(word, "o" if c == "L" else c, entry) for c, word in zip(letters, words[5:])]
    native[4] = True
    counts["entries"] += 1
    counts["nested"] += cpu.depth > 0
    under_way.append("%s %s%s (%s)" % (native[0], native[1], native[2], at_line(entry)))
    state["pending"] = False
    value = cpu.call(native[3], ENV, decode(words[4], "o", entry), *arguments)
    letter = result_letter(native[2])
    expect_exit("-" if letter == "V" else token(value, "o") if letter == "L" else primitive_word(letter, value))
    under_way.pop()


def enter_onload(library, entry):
    onload = library.symbols.get("_JNI_OnLoad")
    if onload is None:
        fail("the dylib exports no _JNI_OnLoad")
    counts["entries"] += 1
    under_way.append("JNI_OnLoad (%s)" % at_line(entry))
    state["pending"] = False
    expect_exit(primitive_word("I", cpu.call(onload, VM, 0)))
    under_way.pop()


def cpu_of(path):
    with open(path, "rb") as f:
        header = f.read(8)
    cputype = struct.unpack_from("<i", header, 4)[0] if len(header) == 8 else 0
    for kind in (Arm64, X86_64):
        if kind.cputype == cputype:
            return kind()
    fail("%s: no emulated CPU for CPU type 0x%x" % (path, cputype))


def main():
    global cpu, libsystem
    if len(sys.argv) != 5:
        sys.stderr.write("usage: %s LIBRARY.dylib UNWINDER.dylib jni.h recording.txt\n" % sys.argv[0])
        return 2
    library_path, unwinder_path, header, recording = sys.argv[1:]
    read_recording(recording)
    cpu = cpu_of(library_path)
    map_memory()
    libsystem = LibSystem()
    install_tables(header)
    library, unwinder = load_images([library_path, unwinder_path])
    # Exceptions thrown, counted where the unwinder starts a search.
    raise_exception = unwinder.symbols.get("__Unwind_RaiseException")
    if raise_exception is None:
        fail("the unwinder has no _Unwind_RaiseException")
    cpu.uc.hook_add(UC_HOOK_CODE, lambda *_: counts.__setitem__("exceptions", counts["exceptions"] + 1),
                    begin=raise_exception, end=raise_exception)
    start_image(unwinder)
    start_image(library)

    # Calls outside any entry are the library's at exit, replayed below.
    while peek() is not None and peek().words[0] != "call":
        entry = take("")
        if entry.words[0] == "onload":
            enter_onload(library, entry)
        elif entry.words[0] == "enter":
            enter_native(entry)
        else:
            fail("%s: a call into the library expected, found: %s" % (at_line(entry), entry.text))

    if not natives:
        fail("the recording binds no natives: did the recorder stand in for the library?")
    never = ["  %s %s%s" % (n[0], n[1], n[2]) for n in natives if not n[4]]
    print("macos replay (%s): %d JNI calls answered in %d calls into the dylib (%d nested in a JNI call); "
          "%d natives bound; %d C++ exceptions thrown" % (cpu.name, counts["calls"], counts["entries"],
                                                          counts["nested"], len(natives), counts["exceptions"]))
    if never:
        fail("the workload never entered these natives:\n" + "\n".join(never))
    # A dylib with thread-locals stays loaded: its static destructors run
    # at the process's exit, as they did in the JVM.
    under_way.append("the library's static destructors (at exit)")
    for function, argument in reversed(libsystem.at_exit):
        cpu.call(function, argument)
    under_way.pop()
    left = peek()
    if left is not None:
        fail("%s: the recording goes on after the library's exit: %s" % (at_line(left), left.text))
    print("macos replay (%s): the dylib made every recorded call and returned every recorded result" % cpu.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
