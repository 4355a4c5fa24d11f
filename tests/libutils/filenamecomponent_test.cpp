/*
 * Checks fileNameComponent against a table of names and the component each one must become.
 */
#include "libutils/filenamecomponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvan::LibUtils::fileNameComponent;

TEST(FileNameComponent, KeepsNamesInsideTheirFolder)
{
    struct Case
    {
        std::wstring name;
        std::wstring component;
    };
    // Separators, the characters :*?"<>| and control characters become '_', leading and trailing
    // spaces and dots are dropped, and the length is capped at 255. For example, ../../up becomes
    // .._.._up and then loses its leading dots to give _.._up.
    const std::vector<Case> cases{
        {L"ChipID1", L"ChipID1"},
        {L"S 12 \u6837\u54c1", L"S 12 \u6837\u54c1"},
        {L"../../up", L"_.._up"},
        {L"..\\evil", L"_evil"},
        {L"a/b\\c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j"},
        {L"tab\there\nline", L"tab_here_line"},
        {L" .name. ", L"name"},
        {L"..", L""},
        {L".", L""},
        {L"   ", L""},
        {L"", L""},
        {std::wstring(300, L'x'), std::wstring(255, L'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileNameComponent(c.name), c.component) << std::string(c.name.begin(), c.name.end());
}
