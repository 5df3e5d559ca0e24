/* A module whose loading lasts as long as a test wants: its constructor, which runs while the
   dynamic loader holds its lock, says on one descriptor that it has begun and then waits for a
   byte on another (both named by the environment). */
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void WaitToBeLetGo(void) {
  const char* begun = getenv("VREL_SLOW_MODULE_BEGUN_FD");
  const char* go = getenv("VREL_SLOW_MODULE_GO_FD");
  if (!begun || !go) return;
  char byte = 1;
  if (write(atoi(begun), &byte, 1) != 1) return;
  (void)read(atoi(go), &byte, 1);
}
