// The leak checker's defaults for the programs that draw through the system's OpenGL driver,
// compiled into each of them in address-sanitizer builds only.
#if defined(__SANITIZE_ADDRESS__)

// The software driver brings LLVM, whose thread-local block glibc takes from malloc. The leak
// checker reads the 16 bytes before such a block as a header of glibc 2.19 whenever the block
// starts 16 bytes past a page (one place in 256 for that size), takes the allocator's own chunk
// header for it, and at exit scans from the address it finds there: the check itself crashes.
// Off, the checker finds these blocks as it finds any heap block: through glibc's pointers to
// them.
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}

#endif
