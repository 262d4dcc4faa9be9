// A library with a thread-local block of its own, loaded by late_tls_block after the program's start
// (as Mesa's software driver loads LLVM with a GL context): each thread's block is allocated with
// malloc by the dynamic loader when the thread first touches it.
namespace {

thread_local void* slots[3];

} // namespace

extern "C" void** lateTlsSlots() {
    return slots;
}
