#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An argument of a Java method call: text, text array, 32-bit integer or boolean.
// (A text literal stays text: the variant does not turn pointers into booleans.)
using JavaArg = std::variant<std::string, std::vector<std::string>, int, bool>;

// A Java object (the activity) whose methods are called by name.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    // Calls a method; a text result for methods that return one.
    virtual std::optional<std::string> Call(const std::string& method, const std::vector<JavaArg>& args) = 0;
};

// Access to the Java side; absent on hosts without one.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual std::shared_ptr<JavaObject> CurrentActivity() = 0;
};

// Mixed into a component that receives texts from the Java side. Only names entered
// in its table are callable: a message never picks an arbitrary method.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    using Handler = std::function<void(const std::string&)>;
    // False when the name is not in the table.
    bool ReceiveMessage(const std::string& handler, const std::string& text) const {
        auto it = handlers_.find(handler);
        if (it == handlers_.end()) return false;
        it->second(text);
        return true;
    }

protected:
    void RegisterHandler(std::string name, Handler h) { handlers_[std::move(name)] = std::move(h); }

private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace engine
