#pragma once
#include <string>
#include <vector>

// Short money texts: a mantissa of at most three integer digits and a suffix naming the
// power of 1000 (K, M, B, T, then "aa" ... "dt").
class NiceCurrencyFormat {
public:
    struct SuffixPair {
        int DecimalValue = 0;
        std::string SuffixName;
    };

    // `round` is the number of decimals of the first rounding, 0 to 15.
    static std::string ConvertToString(double valueToConvert, int round);

    // Largest exponent first, the empty suffix of exponent 0 last.
    static const std::vector<SuffixPair>& SuffixTable();

    // Multiplies by 10^decimals, rounds half to even and divides back.
    static double RoundToEven(double value, int decimals);

private:
    static void FillList();
    static inline std::vector<SuffixPair> _suffixPairList;
};
