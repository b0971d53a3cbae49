/* Preloaded into Wine under qemu-i386, to give every thread segment descriptors of its own.
 *
 * A thread finds its own data through %fs (Windows) and %gs (the C library). Both name entries of the
 * global descriptor table, which a real kernel keeps per thread but qemu 7.2 shares. So a thread that
 * reloads them, as it does when it starts and at every signal or exception, takes on the identity of the
 * newest thread. Entries of the local table are shared by design, and there each thread can have its own.
 *
 * It includes no headers, so that building it needs no 32-bit development packages. */

void* dlsym(void* library, const char* name);
int unsetenv(const char* name);
void abort(void);
void* malloc(unsigned size);
void free(void* memory);

#define NEXT_LIBRARY ((void*)-1)

enum {
    call_modify_ldt = 123,
    call_set_thread_area = 243,
    write_local_entry = 0x11,
    flat_32_bit_data = 0x51,
    all_pages = 0xFFFFF,
    selector_shift = 3,
    local_user_selector = 7,
    first_entry = 4096, /* Wine counts its own up from the bottom */
    entry_count = 4096,
    try_again = 11,
};

struct descriptor {
    unsigned entry, base, limit, flags;
};

struct start {
    void* (*routine)(void*);
    void* argument;
};

static long (*real_syscall)(long, ...);
static int (*real_pthread_create)(void*, const void*, void* (*)(void*), void*);
static unsigned global_selector; /* the one that the C library chose for %gs */
static unsigned owners[entry_count];
static char busy;

static void lock(void) {
    while (__atomic_test_and_set(&busy, __ATOMIC_ACQUIRE)) {
    }
}

static void unlock(void) {
    __atomic_clear(&busy, __ATOMIC_RELEASE);
}

static struct descriptor own_descriptor(unsigned entry) {
    struct descriptor own = {entry, 0, all_pages, flat_32_bit_data};
    __asm__ volatile("mov %%gs:0, %0" : "=r"(own.base));
    return own;
}

static void load_gs(unsigned selector) {
    __asm__ volatile("mov %0, %%gs" : : "r"(selector) : "memory");
}

/* A thread whose data lie where an ended thread's did takes over that one's entry. */
static void use_local_entry(void) {
    struct descriptor own = own_descriptor(first_entry);
    unsigned place = 0;
    while (owners[place] && owners[place] != own.base)
        if (++place == entry_count)
            abort();
    owners[place] = own.base;
    own.entry += place;
    real_syscall(call_modify_ldt, write_local_entry, &own, sizeof own);
    load_gs(own.entry << selector_shift | local_user_selector);
}

static void* start_thread(void* argument) {
    lock();
    use_local_entry();
    unlock();
    const struct start start = *(struct start*)argument;
    free(argument);
    return start.routine(start.argument);
}

/* The C library sets up a new thread's %gs through the global entry that its parent uses. */
int pthread_create(void* thread, const void* attributes, void* (*routine)(void*), void* argument) {
    struct start* start = malloc(sizeof *start);
    if (!start)
        return try_again;
    *start = (struct start){routine, argument};

    lock();
    struct descriptor own = own_descriptor(global_selector >> selector_shift);
    real_syscall(call_set_thread_area, &own);
    load_gs(global_selector);
    const int error = real_pthread_create(thread, attributes, start_thread, start);
    use_local_entry();
    unlock();
    if (error)
        free(start);
    return error;
}

/* Refused a global entry for %fs, Wine turns to the local table by itself. */
long syscall(long number, long a, long b, long c, long d, long e, long f) {
    return number == call_set_thread_area ? -1 : real_syscall(number, a, b, c, d, e, f);
}

__attribute__((constructor)) static void start_process(void) {
    unsetenv("LD_PRELOAD"); /* the wrappers that start Wine's children are 64-bit programs */
    real_syscall = dlsym(NEXT_LIBRARY, "syscall");
    real_pthread_create = dlsym(NEXT_LIBRARY, "pthread_create");
    __asm__ volatile("mov %%gs, %0" : "=r"(global_selector));
    use_local_entry();
}
