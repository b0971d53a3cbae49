/* The calling convention and the layout checks that the public headers share. */
#ifndef SIVO_ABI_H
#define SIVO_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define SIVO_CALL    __stdcall
#define SIVO_VISIBLE /* The DLLs export through .def files, which fix the ordinals. */
#else
#define SIVO_CALL
#define SIVO_VISIBLE __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define SIVO_API               extern "C" SIVO_VISIBLE
#define SIVO_ASSERT(condition) static_assert(condition, #condition)
#else
#define SIVO_API               extern SIVO_VISIBLE
#define SIVO_ASSERT(condition) _Static_assert(condition, #condition)
#endif

#define SIVO_ASSERT_SIZE(type, bytes)          SIVO_ASSERT(sizeof(type) == (bytes))
#define SIVO_ASSERT_OFFSET(type, field, bytes) SIVO_ASSERT(offsetof(type, field) == (bytes))

/* A record that holds pointers has its fixed layout where pointers are 32 bits wide. */
#define SIVO_ASSERT_32BIT(condition) SIVO_ASSERT(sizeof(void*) != 4 || (condition))

#endif
