/*
 * Lists a folder's regular files whose names match a ";"-separated wildcard mask and sorts them in
 * natural order: letters folded to lower case, digit runs compared as numbers, and byte order
 * breaking any tie so that the order is strict.
 */
#include "app/picture_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <string_view>
#include <system_error>

#include "base/error.h"

bool MatchesMask(const std::string& Name, const std::string& Mask)
{
    // Each ";"-separated piece is tried in turn. Empty pieces, as in "*.jpg;;*.png" or after a
    // trailing ";", are skipped, and an empty Mask matches nothing. FNM_PERIOD makes a leading dot
    // need an explicit match, so "*.jpg" leaves ".a.jpg" out.
    std::string_view Rest = Mask;
    while (!Rest.empty()) {
        const size_t End = Rest.find(';');
        const std::string Pattern(Rest.substr(0, End));
        if (!Pattern.empty() && fnmatch(Pattern.c_str(), Name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0)
            return true;
        if (End == std::string_view::npos)
            break;
        Rest.remove_prefix(End + 1);
    }
    return false;
}

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

char Fold(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

// Compares the digit runs A and B by their value: leading zeros are ignored,
// then the longer run is the larger, then the first differing digit decides.
int CompareNumbers(std::string_view A, std::string_view B)
{
    // Leading zeros go before lengths are compared: "007" and "7" both become "7" and compare
    // equal, and a run of zeros only becomes empty.
    const auto Significant = [](std::string_view S) {
        const size_t First = S.find_first_not_of('0');
        return First == std::string_view::npos ? std::string_view() : S.substr(First);
    };
    const std::string_view SA = Significant(A), SB = Significant(B);
    if (SA.size() != SB.size())
        return SA.size() < SB.size() ? -1 : 1;
    const int Cmp = SA.compare(SB);
    return Cmp < 0 ? -1 : Cmp > 0 ? 1 : 0;
}

// Case-folded comparison with digit runs taken as numbers; 0 when the names
// are equal under those rules.
int CompareNatural(std::string_view A, std::string_view B)
{
    size_t I = 0, J = 0;
    while (I < A.size() && J < B.size()) {
        // Two digit runs meet: each is read to its end and compared by value, so "img2" comes
        // before "img10" because "2" is shorter than "10".
        if (IsDigit(A[I]) && IsDigit(B[J])) {
            size_t EndA = I, EndB = J;
            while (EndA < A.size() && IsDigit(A[EndA]))
                ++EndA;
            while (EndB < B.size() && IsDigit(B[EndB]))
                ++EndB;
            if (const int Cmp = CompareNumbers(A.substr(I, EndA - I), B.substr(J, EndB - J)))
                return Cmp;
            I = EndA;
            J = EndB;
            continue;
        }
        const unsigned char CA = static_cast<unsigned char>(Fold(A[I]));
        const unsigned char CB = static_cast<unsigned char>(Fold(B[J]));
        if (CA != CB)
            return CA < CB ? -1 : 1;
        ++I;
        ++J;
    }
    // All compared parts are equal, so the name with characters left sorts after: "a" before "a1".
    if (I < A.size())
        return 1;
    if (J < B.size())
        return -1;
    return 0;
}

}  // namespace

bool ListOrderLess(const std::string& A, const std::string& B)
{
    // Names equal under natural order, such as "a01" and "a1" or "IMG1" and "img1", fall back to
    // byte order, so std::sort never sees two distinct names tie.
    if (const int Cmp = CompareNatural(A, B))
        return Cmp < 0;
    return A < B;
}

std::vector<std::string> ListPictureFiles(const std::string& Folder, const std::string& Mask)
{
    namespace fs = std::filesystem;
    std::vector<std::string> Names;
    std::error_code Error;
    fs::directory_iterator It(Folder, Error);
    // An error opening or advancing the listing ends the loop and is raised below. An entry whose
    // status cannot be read counts as no regular file and is skipped.
    for (; !Error && It != fs::directory_iterator(); It.increment(Error)) {
        std::error_code StatusError;
        if (!It->is_regular_file(StatusError))
            continue;
        std::string Name = It->path().filename().string();
        if (MatchesMask(Name, Mask))
            Names.push_back(std::move(Name));
    }
    if (Error)
        throw EError("Cannot read the folder \"" + Folder + "\". " + Error.message());
    std::sort(Names.begin(), Names.end(), ListOrderLess);
    return Names;
}
