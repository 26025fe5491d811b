/*
 * Requests an address through FetchUrl, then through HttpClient if that fails; the prefix test
 * lets "https" addresses through as well.
 */
#include "net/AddressCall.h"

#include "net/HttpClient.h"
#include "net/UrlFetch.h"

bool CallAddress(const String& url, int fetchFlags, std::uint32_t timeoutMs)
{
    if (FetchUrl(url, nullptr, fetchFlags, timeoutMs))
        return true;
    if (!url.StartsWith("http", kWholeText, true))
        return false;
    HttpClient client;
    return HttpSucceeded(client.HttpRequest(url, 0, String(), nullptr));
}
