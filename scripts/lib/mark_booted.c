/* The first program of a Wine session. Every later one would boot the prefix again, for several seconds,
 * unless it finds this event, which normally Wine's services keep alive. */
#include <windows.h>
#include <winternl.h>

NTSTATUS NTAPI NtCreateEvent(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, int type, BOOLEAN signalled);

int main(void) {
    enum { manual_reset = 0 };
    UNICODE_STRING name;
    OBJECT_ATTRIBUTES attributes;
    HANDLE event;
    RtlInitUnicodeString(&name, L"\\KernelObjects\\__wineboot_event");
    InitializeObjectAttributes(&attributes, &name, OBJ_OPENIF | OBJ_PERMANENT, NULL, NULL);
    return !NT_SUCCESS(NtCreateEvent(&event, EVENT_ALL_ACCESS, &attributes, manual_reset, TRUE));
}
