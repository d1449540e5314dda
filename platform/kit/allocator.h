// How the C library's allocator keeps memory that the client frees.
#pragma once

namespace kit {

// A large answer is read into tens of megabytes of records that are freed when the next answer
// replaces them. By default glibc hands such memory back to the system at once, and maps blocks
// above a threshold afresh each time, so every read paid again for the pages it touched (page
// faults cost more than the reading itself). This keeps up to 64 MB of freed memory for the next
// read and takes blocks up to 32 MB from that memory. Called when a large answer arrives (the
// settings cost some megabytes of resident memory, which a client of small answers need not pay);
// only the first call acts. Does nothing where the C library is not glibc.
void keepFreedMemoryForReuse();

}  // namespace kit
