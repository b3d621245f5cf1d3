#include "model/WebsiteURL.h"

#include <gtest/gtest.h>

namespace meridavolt {
namespace {

using WebsiteURL::parse;

TEST(WebsiteURLTests, aBareHostWithBlanksAroundBecomesItsHttpsAddressWithoutATrailingSlash)
{
    EXPECT_EQ(parse("  example.com\n"), "https://example.com");
    EXPECT_EQ(parse("\u3000example.com/path?q=1\u00A0"), "https://example.com/path?q=1");
}

TEST(WebsiteURLTests, emptyBlankAndInnerBlankTextsAreRefused)
{
    EXPECT_EQ(parse(""), std::nullopt);
    EXPECT_EQ(parse(" \t\n\u3000"), std::nullopt);
    EXPECT_EQ(parse("example com"), std::nullopt);
    EXPECT_EQ(parse("https://example.com/a b"), std::nullopt);
    // Unicode blanks that a narrow whitespace test would miss.
    EXPECT_EQ(parse("https://example.com/a\u3000b"), std::nullopt);
    EXPECT_EQ(parse("https://example.com/a\u0085b"), std::nullopt);
    EXPECT_EQ(parse("https://example.com/a\vb"), std::nullopt);
}

TEST(WebsiteURLTests, onlyHttpAndHttpsAreAcceptedAndACapitalSchemeIsKeptAsTyped)
{
    EXPECT_EQ(parse("ftp://files.example.com"), std::nullopt);
    EXPECT_EQ(parse("file:///etc/passwd"), std::nullopt);
    EXPECT_EQ(parse("javascript://example.com/%0Aalert(1)"), std::nullopt);
    EXPECT_EQ(parse("HTTPS://Example.COM/Path"), "HTTPS://Example.COM/Path");
    EXPECT_EQ(parse("http://example.com"), "http://example.com");
}

TEST(WebsiteURLTests, anAddressWithoutAHostIsRefused)
{
    EXPECT_EQ(parse("https://"), std::nullopt);
    EXPECT_EQ(parse("https://:8080/path"), std::nullopt);
    EXPECT_EQ(parse("http:///path"), std::nullopt);
}

TEST(WebsiteURLTests, anAddressWithAUserNameOrPasswordIsRefused)
{
    EXPECT_EQ(parse("https://user@example.com"), std::nullopt);
    EXPECT_EQ(parse("https://user:secret@example.com"), std::nullopt);
    EXPECT_EQ(parse("user:secret@example.com"), std::nullopt);
    EXPECT_EQ(parse("https://@example.com"), std::nullopt);
}

TEST(WebsiteURLTests, aTextWithTheSchemeSeparatorOnlyLaterGetsNoPrefixAndIsRefused)
{
    EXPECT_EQ(parse("example.com/?next=https://other.example"), std::nullopt);
}

TEST(WebsiteURLTests, aTextNamingAnotherSchemeWithoutTheSeparatorGetsThePrefix)
{
    // "mailto:" becomes a user name of the prefixed address, which is refused.
    EXPECT_EQ(parse("mailto:someone@example.com"), std::nullopt);
    EXPECT_EQ(parse("example.com:8443/x"), "https://example.com:8443/x");
}

TEST(WebsiteURLTests, addressesThatTheParserRefusesAreRefused)
{
    EXPECT_EQ(parse("https://example.com:99999"), std::nullopt);
    EXPECT_EQ(parse("https://example.com/%zz"), std::nullopt);
}

TEST(WebsiteURLTests, aHostThatABrowserWouldReadDifferentlyIsRefused)
{
    // A browser ends the host at the backslash and loads evil.test.
    EXPECT_EQ(parse("https://evil.test\\.example.com/"), std::nullopt);
    EXPECT_EQ(parse("evil.test\\example.com"), std::nullopt);
    EXPECT_EQ(parse("https://example.com\\@evil.test"), std::nullopt);
    // Escapes in the host are decoded by different rules.
    EXPECT_EQ(parse("https://evil.test%5C.example.com"), std::nullopt);
    EXPECT_EQ(parse("https://example%2Ecom/"), std::nullopt);
    EXPECT_EQ(parse("https://example.com:%38%30/"), std::nullopt);
    // Backslashes and escapes after the host are the page's business.
    EXPECT_EQ(parse("https://example.com/a%20b?q=%5C#x\\y"), "https://example.com/a%20b?q=%5C#x\\y");
}

TEST(WebsiteURLTests, nonAsciiAddressesAreKeptExactlyAsTyped)
{
    EXPECT_EQ(parse("ja.wikipedia.org/wiki/東京"), "https://ja.wikipedia.org/wiki/東京");
    EXPECT_EQ(parse("https://例え.jp"), "https://例え.jp");
}

TEST(WebsiteURLTests, textThatIsNotUTF8OrCarriesANulByteIsRefused)
{
    EXPECT_EQ(parse("https://example.com/\xff"), std::nullopt);
    EXPECT_EQ(parse(std::string("https://example.com\0.evil", 25)), std::nullopt);
}

}  // namespace
}  // namespace meridavolt
