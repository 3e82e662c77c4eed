// Settings for jemalloc, which the programs are linked with when it is
// installed. jemalloc reads this text as it starts; MALLOC_CONF in the
// environment still goes over it.
//
// A page's analysis makes and drops hundreds of small objects of a few
// sizes in a row. By default a thread keeps at most 200 free
// objects of a size for itself and hands the rest back to the shared arena,
// only to fetch them again for the next page, and trims what it keeps every
// 64 kB allocated. Caches eight times as large that are never trimmed keep a
// page's worth on the thread, for a megabyte or two more memory.
extern "C" {
// The name and type are jemalloc's.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* malloc_conf =
    "lg_tcache_nslots_mul:3,tcache_nslots_small_max:2000,tcache_gc_incr_bytes:1000000000";
}
