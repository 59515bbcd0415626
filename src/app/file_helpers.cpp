#include "app/file_helpers.h"

#include <cstdio>

#include "platform/file_system.h"
#include "text/text_file_writer.h"

namespace tovrelo {

using platform::kPathSeparator;

namespace {

std::string FormatNumber(const char* format, double value) {
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.pop_back();
    return text;
}

}  // namespace

bool FileExists(std::u16string_view path) {
    return path.size() > 3 && !IsDirectory(path) && platform::PathExists(path);
}

std::u16string GetFileName(std::u16string_view path, bool keepExtension) {
    const std::size_t slash = path.rfind(kPathSeparator);
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    if (!keepExtension) {
        name = name.substr(0, name.rfind(u'.'));
    }
    return std::u16string(name);
}

std::u16string GetFileExtension(std::u16string_view path) {
    const std::size_t dot = path.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(path.substr(dot + 1));
}

std::u16string GetParentDirectory(std::u16string_view path, bool withSeparator) {
    std::u16string directory(path);
    while (!directory.empty() && directory.back() == kPathSeparator) {
        directory.pop_back();
    }
    const std::size_t slash = directory.rfind(kPathSeparator);
    if (slash != std::u16string::npos) {
        directory.resize(slash);
    }
    if (withSeparator) {
        directory.push_back(kPathSeparator);
    }
    return directory;
}

std::pair<std::u16string, std::u16string> GetModulePaths() {
    std::u16string modulePath = platform::ExecutablePath();
    if (modulePath.empty()) {
        return {};
    }
    std::u16string directory = modulePath.substr(0, modulePath.rfind(kPathSeparator) + 1);
    return {std::move(modulePath), std::move(directory)};
}

bool EnsureFileExists(std::u16string_view path, bool truncate) {
    if (!truncate && FileExists(path)) {
        return true;
    }
    return !path.empty() && platform::CreateOrTruncateFile(path, true);
}

std::u16string FormatSize(double size, bool exactCount) {
    double value = size;
    const char* unit = size == 1 ? "Byte" : "Bytes";
    if (size >= 1073741824.0) {
        value = size / 1073741824.0, unit = "GB";
    } else if (size >= 1048576.0) {
        value = size / 1048576.0, unit = "MB";
    } else if (size >= 1024.0) {
        value = size / 1024.0, unit = "KB";
    }
    std::string text = FormatNumber("%.1f", value);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.resize(text.size() - 2);
    }
    text += ' ';
    text += unit;
    if (exactCount) {
        text += FormatNumber(" [%.0f bytes]", size);
    }
    return std::u16string(text.begin(), text.end());
}

}  // namespace tovrelo
