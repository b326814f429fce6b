// The C runtime's rand(), reproduced so that the walks are the same whichever runtime is linked.
#pragma once

// s = s * 214013 + 2531011 (mod 2^32); each value is (s >> 16) & 0x7FFF, in 0..32767.
class CCrtRandom
{
public:
    explicit CCrtRandom(unsigned seed = 1) : m_state(seed) {}

    int Next()
    {
        m_state = m_state * 214013u + 2531011u; // unsigned: wraps modulo 2^32 by definition
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    unsigned m_state;
};

// The process-wide generator behind CrtRand(), as the C runtime keeps one: seeded with 1 at
// start and never reseeded by the program. Tests reseed it with CrtSrand.
int CrtRand();
void CrtSrand(unsigned seed);
