#pragma once

// A fuzz harness body takes any bytes. It must be deterministic, write only
// under the harness workspace (a temporary folder) and print nothing; it
// reports a broken property through fuzz::fail(), never by printing.
//
// Each body is declared once with KANTOREL_FUZZ_TARGET(name) { ... } in its
// own file under harness/. Built for fuzzing (KANTOREL_FUZZ_ENTRY), the body
// becomes the binary's LLVMFuzzerTestOneInput; in the test suite it is
// registered under its name, and the replay test runs every file of
// corpus/<name>/ and crashes/<name>/ through it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kantorel::fuzz {

using Body = void (*)(const std::uint8_t* data, std::size_t size);

// The registered bodies by target name.
std::map<std::string, Body>& targets();

struct Registration {
    Registration(const char* name, Body body) { targets()[name] = body; }
};

} // namespace kantorel::fuzz

#ifdef KANTOREL_FUZZ_ENTRY
#define KANTOREL_FUZZ_TARGET(name)                                                                 \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)             \
    {                                                                                              \
        fuzzBody_##name(data, size);                                                               \
        return 0;                                                                                  \
    }                                                                                              \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#else
#define KANTOREL_FUZZ_TARGET(name)                                                                 \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);                      \
    static const ::kantorel::fuzz::Registration fuzzRegistration_##name(#name, fuzzBody_##name);  \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#endif
