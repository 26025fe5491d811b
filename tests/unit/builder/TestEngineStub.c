/* A stand-in for the engine: a small 32-bit program with the engine's own
   version information, which the builder requires of its stub. */
int main(void)
{
    return 42;
}
