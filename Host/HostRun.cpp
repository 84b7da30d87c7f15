// Sections: command line | the page for a scene | running the steps | the whole program
#include "HostRun.h"

#include "Clipboard.h"
#include "NotYetBuilt.h"
#include "Panels.h"
#include "PluginLibrary.h"
#include "Print.h"
#include "ScriptCall.h"
#include "ScriptEvents.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace kubhost
{

// ---- Command line ---------------------------------------------------------------------------------------------------

namespace
{

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool IsHttpUrl(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool Count(const std::string& text, int32_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < 0 || v > 10000000) return false;
    value = int32_t(v);
    return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options, std::string& error)
{
    options = HostOptions();
    std::vector<Step> calls, scriptSteps, snapshot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--report-placeholders") {
            options.reportPlaceholders = true;
            continue;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!options.scene.empty()) {
                error = "one scene or URL only (" + arg + ")";
                return false;
            }
            options.scene = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--size") {
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size WxH";
                return false;
            }
        } else if (arg == "--site") {
            options.site = value;
        } else if (arg == "--base") {
            if (!IsHttpUrl(value)) {
                error = "--base takes an http or https URL";
                return false;
            }
            options.base = value;
        } else if (arg == "--page") {
            options.page = value;
        } else if (arg == "--attr") {
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--attr NAME=VALUE";
                return false;
            }
            options.attributes.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg == "--until") {
            options.until = value;
        } else if (arg == "--max-ticks") {
            if (!Count(value, options.maxTicks)) {
                error = "--max-ticks takes a count";
                return false;
            }
        } else if (arg == "--call") {
            if (!ParseStepLine("call " + value, calls, error)) return false;
        } else if (arg == "--snapshot") {
            if (!ParseStepLine("snapshot " + value, snapshot, error)) return false;
        } else if (arg == "--print-dir") {
            options.printDir = value;
        } else if (arg == "--script") {
            std::string text;
            if (!ReadText(value, text)) {
                error = "cannot read " + value;
                return false;
            }
            if (!ParseScript(text, scriptSteps, error)) {
                error = value + ": " + error;
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.scene.empty()) {
        error = "no scene or URL";
        return false;
    }
    if (options.site.empty() != options.base.empty()) {
        error = "--site and --base go together";
        return false;
    }
    options.steps = calls;
    options.steps.insert(options.steps.end(), scriptSteps.begin(), scriptSteps.end());
    options.steps.insert(options.steps.end(), snapshot.begin(), snapshot.end());
    return true;
}

// ---- The page for a scene -------------------------------------------------------------------------------------------

namespace
{

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string FolderOf(const std::string& url)
{
    return url.substr(0, url.rfind('/') + 1);
}

void AddEventHandlers(std::vector<std::pair<std::string, std::string>>& attributes)
{
    static const char* const keys[] = {
#define KUB_HOST_EVENT_KEY(name, key) key,
        KUB_SCRIPT_EVENTS(KUB_HOST_EVENT_KEY)
#undef KUB_HOST_EVENT_KEY
    };
    const auto named = attributes;
    for (const char* key : keys) {
        if (!key) continue;
        bool given = false;
        for (const auto& a : named)
            given = given || strcasecmp(a.first.c_str(), key) == 0;
        if (!given) attributes.emplace_back(key, key);
    }
}

} // namespace

bool MakePageSetup(const HostOptions& options, PageSetup& setup, std::string& error)
{
    setup = PageSetup();
    setup.width = options.width;
    setup.height = options.height;
    setup.site = options.site;
    setup.base = options.base;
    if (!setup.base.empty() && setup.base.back() != '/') setup.base += '/';

    std::string sceneUrl;
    if (options.scene.find("://") != std::string::npos || strncasecmp(options.scene.c_str(), "file:", 5) == 0) {
        sceneUrl = options.scene;
        setup.pageUrl = (setup.base.empty() ? FolderOf(sceneUrl) : setup.base) + "index.html";
    } else {
        const std::string file = RealPath(options.scene);
        if (file.empty()) {
            error = "no such scene file: " + options.scene;
            return false;
        }
        std::string site = options.site.empty() ? std::string() : RealPath(options.site);
        if (!site.empty() && site.back() != '/') site += '/';
        if (!site.empty() && file.compare(0, site.size(), site) == 0) {
            const std::string relative = SiteMap::FileUrlOfPath(file).substr(SiteMap::FileUrlOfPath(site).size());
            sceneUrl = setup.base + relative;
            setup.pageUrl = setup.base + "index.html";
        } else {
            sceneUrl = SiteMap::FileUrlOfPath(file);
            setup.pageUrl = FolderOf(sceneUrl) + "index.html";
        }
    }
    if (!options.page.empty()) setup.pageUrl = options.page;
    if (sceneUrl.find(':') == std::string::npos) {
        error = "the scene URL must be absolute: " + sceneUrl;
        return false;
    }
    // Written as a page author writes it: relative to the page when it lies beside or below it.
    const std::string pageFolder = FolderOf(setup.pageUrl);
    const std::string src =
        sceneUrl.compare(0, pageFolder.size(), pageFolder) == 0 ? sceneUrl.substr(pageFolder.size()) : sceneUrl;
    setup.attributes.emplace_back("src", src);
    setup.attributes.insert(setup.attributes.end(), options.attributes.begin(), options.attributes.end());
    AddEventHandlers(setup.attributes);
    return true;
}

// ---- Running the steps ----------------------------------------------------------------------------------------------

namespace
{

bool JavascriptContains(const HostPage& page, const std::string& text)
{
    for (const std::string& url : page.JavascriptUrls()) {
        std::string decoded;
        if (url.find(text) != std::string::npos) return true;
        if (SiteMap::PercentDecode(url, decoded) && decoded.find(text) != std::string::npos) return true;
    }
    return false;
}

bool RunMouse(HostPage& page, const Step& step)
{
    switch (step.action) {
    case Step::Down:
        page.MouseDown(step.x, step.y, step.button, step.modifiers, step.count);
        break;
    case Step::Up:
        page.MouseUp(step.x, step.y, step.button, step.modifiers);
        break;
    case Step::Click:
        page.MouseDown(step.x, step.y, step.button, step.modifiers, step.count);
        page.MouseUp(step.x, step.y, step.button, step.modifiers);
        break;
    default:
        page.MouseMove(step.x, step.y);
        break;
    }
    return true;
}

void RunKey(HostPage& page, const Step& step)
{
    if (step.action != Step::Up) page.KeyDown(uint16_t(step.code), step.modifiers);
    if (step.action != Step::Down) page.KeyUp(uint16_t(step.code), step.modifiers);
}

// The placeholders whose calls grew from before to after.
std::vector<std::string> PlaceholdersBetween(const std::vector<PlaceholderReached>& before,
                                             const std::vector<PlaceholderReached>& after)
{
    std::vector<std::string> grown;
    for (size_t k = 0; k < after.size(); ++k)
        if (k >= before.size() || after[k].calls > before[k].calls) grown.push_back(after[k].operation);
    return grown;
}

// Adds what a call of method reached to the method's entry.
void NotePlaceholders(PlaceholderCalls& reached, const std::string& call, const std::vector<std::string>& operations)
{
    if (operations.empty()) return;
    const std::string method = call.substr(0, call.find('('));
    auto entry = reached.begin();
    while (entry != reached.end() && entry->first != method)
        ++entry;
    if (entry == reached.end()) entry = reached.insert(reached.end(), {method, {}});
    for (const std::string& operation : operations)
        if (std::find(entry->second.begin(), entry->second.end(), operation) == entry->second.end())
            entry->second.push_back(operation);
}

} // namespace

int RunSteps(HostPage& page, const HostOptions& options, std::ostream& out, std::ostream& err,
             PlaceholderCalls* reached)
{
    bool ok = true;
    if (!page.WaitFor(options.until, options.maxTicks)) {
        err << "kubhost: the page did not receive " << options.until << " within " << options.maxTicks << " ticks\n";
        ok = false;
    }
    std::string lastResult;
    for (const Step& step : options.steps) {
        std::string error;
        switch (step.kind) {
        case Step::Call: {
            lastResult.clear();
            const std::vector<PlaceholderReached> before = PlaceholdersReached();
            const bool called = page.Call(step.text, lastResult, error);
            if (reached) NotePlaceholders(*reached, step.text, PlaceholdersBetween(before, PlaceholdersReached()));
            if (called) {
                out << step.text << " -> " << lastResult << "\n";
            } else {
                err << "kubhost: " << step.text << ": " << error << "\n";
                ok = false;
            }
            break;
        }
        case Step::Tick:
            page.Tick(step.count);
            break;
        case Step::Wait:
            if (!page.WaitFor(step.text, step.count)) {
                err << "kubhost: the page did not receive " << step.text << " within " << step.count << " ticks\n";
                ok = false;
            }
            break;
        case Step::Mouse:
            RunMouse(page, step);
            break;
        case Step::Key:
            RunKey(page, step);
            break;
        case Step::Wheel:
            page.Wheel(step.delta, step.x, step.y);
            break;
        case Step::Resize:
            page.Resize(step.x, step.y);
            break;
        case Step::Snapshot: {
            const RgbaImage view = page.View();
            if (view.Empty() || !WritePng(step.text, view)) {
                err << "kubhost: no view written to " << step.text << "\n";
                ok = false;
            } else {
                out << "snapshot: " << step.text << "\n";
            }
            break;
        }
        case Step::ExpectJs:
            if (!JavascriptContains(page, step.text)) {
                err << "kubhost: no javascript: URL contains " << step.text << "\n";
                ok = false;
            }
            break;
        case Step::Panel:
            if (step.action == Step::Choose)
                QueuePanelPath(step.text);
            else
                QueuePanelCancel();
            break;
        case Step::Clipboard:
            if (WriteClipboardToFile(step.text)) {
                out << "clipboard: " << step.text << " (" << ClipboardType() << ")\n";
            } else {
                err << "kubhost: no clipboard data written to " << step.text << "\n";
                ok = false;
            }
            break;
        case Step::ExpectResult:
            if (lastResult != step.text) {
                err << "kubhost: expected result '" << step.text << "', got '" << lastResult << "'\n";
                ok = false;
            }
            break;
        }
    }
    return ok ? kRunOk : kRunFailed;
}

// ---- The whole program ----------------------------------------------------------------------------------------------

void PrintPlaceholders(const PlaceholderCalls& reached, std::ostream& out)
{
    out << "placeholders reached by methods:" << (reached.empty() ? " none" : "") << "\n";
    for (const auto& method : reached) {
        out << "  " << method.first << ":";
        for (size_t k = 0; k < method.second.size(); ++k)
            out << (k ? ", " : " ") << method.second[k];
        out << "\n";
    }
    const std::vector<PlaceholderReached> all = PlaceholdersReached();
    out << "placeholders reached in all (calls):" << (all.empty() ? " none" : "") << "\n";
    for (const PlaceholderReached& placeholder : all)
        out << "  " << placeholder.operation << " (" << placeholder.calls << ")\n";
}

int RunHost(const std::string& modulePath, const HostOptions& options, std::ostream& out, std::ostream& err)
{
    PageSetup setup;
    std::string error;
    if (!MakePageSetup(options, setup, error)) {
        err << "kubhost: " << error << "\n";
        return kRunBadArguments;
    }
    SetPrintFolder(options.printDir);
    PluginLibrary library;
    if (!library.Load(modulePath, error)) {
        err << "kubhost: " << error << "\n";
        return kRunFailed;
    }
    int status = kRunFailed;
    PlaceholderCalls reached;
    {
        HostPage page(library, setup);
        if (page.Embed(error)) {
            status = RunSteps(page, options, out, err, &reached);
        } else {
            err << "kubhost: " << error << "\n";
        }
        for (const UrlRequest& request : page.Requests())
            if (request.outcome == UrlRequest::Refused)
                err << "kubhost: refused " << request.url << " (a page from the web may not read local files)\n";
        for (const std::string& url : page.JavascriptUrls())
            out << url << "\n";
        page.Destroy();
    }
    library.Unload();
    if (options.reportPlaceholders) PrintPlaceholders(reached, out);
    return status;
}

} // namespace kubhost
