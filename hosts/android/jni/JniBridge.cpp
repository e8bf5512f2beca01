/*
 * Calls methods of a Java activity from C++ and carries messages from Java back to the game. An
 * outgoing call derives a signature from its arguments, finds the method by trying the supported
 * return types, converts the arguments and turns the result into text. Incoming messages are
 * appended to a locked inbox on whichever thread Java uses, and Pump later drains that inbox into
 * the runtime. Java can reach the inbox only after RegisterMessageNative has bound the native
 * method. Pending exceptions are cleared along the way, because most JNI functions must not be
 * called while one is pending.
 */
#include "hosts/android/jni/JniBridge.h"

#include <type_traits>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "hosts/android/jni/Utf16.h"

namespace android {

using engine::Log;

namespace {

// Local references made during one call die with its frame: the main thread never
// returns to Java, so nothing else would free them.
class LocalFrame {
public:
    // A failed push leaves an OutOfMemoryError pending, so it is cleared here. The destructor then
    // skips the pop, which would otherwise remove a frame this object never pushed.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {
        if (!ok_) env->ExceptionClear();
    }
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

// Clears a pending exception and says what it was, in one line.
std::string TakeException(JNIEnv* env) {
    // The reference stays usable after the clear, and the clear has to come first because the
    // class lookup and toString call below are not allowed with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "";
    env->ExceptionClear();
    std::string text = "a Java exception";
    // A frame of its own, since RegisterMessageNative calls this without a LocalFrame around it.
    // The thrown object was referenced before the push, so it survives the pop and is deleted
    // separately.
    if (env->PushLocalFrame(4) != 0) {
        env->ExceptionClear();
        env->DeleteLocalRef(thrown);
        return text;
    }
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && described) text = ReadJavaString(env, described);
    }
    // The lookup, toString or reading its text may have thrown in turn; the generic text is kept
    // in that case.
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    env->DeleteLocalRef(thrown);
    return text;
}

// The final branch signs whatever is left over as an int, so a new alternative in JavaArg needs
// its own branch here and in Call.
const char* TypeOf(const engine::JavaArg& a) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return "Ljava/lang/String;";
            else if constexpr (std::is_same_v<T, std::vector<std::string>>) return "[Ljava/lang/String;";
            else if constexpr (std::is_same_v<T, bool>) return "Z";
            else return "I";
        },
        a);
}

}  // namespace

jstring NewJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16 = Utf8ToUtf16(utf8);
    // The length is passed explicitly, so an embedded NUL does not cut the text short.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!s) env->ExceptionClear();
    return s;
}

std::string ReadJavaString(JNIEnv* env, jstring s) {
    if (!s) return "";
    // The length counts UTF-16 units, and it is needed because the characters from GetStringChars
    // need not be NUL-terminated.
    const jsize length = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return "";
    }
    std::string out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(s, chars);
    return out;
}

// Stops at the closing parenthesis; Find appends the return type. A string, an int and a list give
// "(Ljava/lang/String;I[Ljava/lang/String;)".
std::string ArgumentSignature(const std::vector<engine::JavaArg>& args) {
    std::string sig = "(";
    for (const engine::JavaArg& a : args) sig += TypeOf(a);
    return sig + ")";
}

// ---- JniActivity ----

JniActivity::JniActivity(JavaVM* vm, jobject activity) : vm_(vm) {
    JNIEnv* env = Env();
    if (!env || !activity) return;
    // Local references end with the native call that received them, so both the activity and its
    // class are kept as global ones.
    activity_ = env->NewGlobalRef(activity);
    jclass cls = env->GetObjectClass(activity);
    class_ = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
}

JniActivity::~JniActivity() {
    JNIEnv* env = Env();
    if (!env) return;  // the VM is gone or this thread is not attached: nothing to release
    if (activity_) env->DeleteGlobalRef(activity_);
    if (class_) env->DeleteGlobalRef(class_);
}

// A JNIEnv belongs to one thread, so it is asked for on every use instead of being stored. GetEnv
// does not attach the thread; an unattached one gets null.
JNIEnv* JniActivity::Env() const {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

JniActivity::Method JniActivity::Find(JNIEnv* env, const std::string& name, const std::string& argSig) {
    const std::string key = name + argSig;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    // The game does not say what a method returns: the class does.
    static const std::pair<const char*, Result> kResults[] = {
        {"Ljava/lang/String;", Result::String}, {"V", Result::Void}, {"I", Result::Int}, {"Z", Result::Boolean}};
    Method found;
    for (const auto& [ret, kind] : kResults) {
        // The first return type that matches wins. For a void method "show" taking an int,
        // "(I)Ljava/lang/String;" fails first and "(I)V" then succeeds.
        jmethodID id = env->GetMethodID(class_, name.c_str(), (argSig + ret).c_str());
        if (id) {
            found = {id, kind};
            break;
        }
        env->ExceptionClear();  // NoSuchMethodError
    }
    // A miss is stored too, with a null id, so repeated calls to an absent method cost one map
    // lookup instead of four failed searches.
    methods_[key] = found;
    return found;
}

std::optional<std::string> JniActivity::Call(const std::string& method, const std::vector<engine::JavaArg>& args) {
    JNIEnv* env = Env();
    if (!env || !class_) {
        Log::Warning("Java call " + method + " skipped: no Java activity on this thread");
        return std::nullopt;
    }
    const std::string argSig = ArgumentSignature(args);
    // Room for the arguments, their array elements and the result.
    jint capacity = 8;
    // A list counts one slot for the array and one per element. A string plus a three-item list
    // asks for 8 + 1 + 4 = 13.
    for (const engine::JavaArg& a : args)
        if (auto* list = std::get_if<std::vector<std::string>>(&a)) capacity += static_cast<jint>(list->size()) + 1;
        else ++capacity;
    LocalFrame frame(env, capacity);
    if (!frame.ok()) {
        Log::Warning("Java call " + method + " skipped: no room for local references");
        return std::nullopt;
    }
    const Method m = Find(env, method, argSig);
    if (!m.id) {
        Log::Warning("Java method " + method + argSig + " not found on the activity");
        return std::nullopt;
    }

    // jvalue is a union, so the member written for each argument must agree with the letter TypeOf
    // put in the signature.
    std::vector<jvalue> values(args.size());
    jclass stringClass = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* n = std::get_if<int>(&args[i])) {
            values[i].i = *n;
        } else if (const bool* b = std::get_if<bool>(&args[i])) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const std::string* s = std::get_if<std::string>(&args[i])) {
            values[i].l = NewJavaString(env, *s);
            if (!values[i].l) {
                Log::Warning("Java call " + method + " skipped: a text argument could not be made");
                return std::nullopt;
            }
        } else {
            const auto& list = std::get<std::vector<std::string>>(args[i]);
            if (!stringClass) stringClass = env->FindClass("java/lang/String");
            jobjectArray array = stringClass ? env->NewObjectArray(static_cast<jsize>(list.size()), stringClass, nullptr) : nullptr;
            if (!array) {
                env->ExceptionClear();
                Log::Warning("Java call " + method + " skipped: a text array could not be made");
                return std::nullopt;
            }
            for (std::size_t k = 0; k < list.size(); ++k) {
                jstring element = NewJavaString(env, list[k]);
                if (!element) {
                    Log::Warning("Java call " + method + " skipped: a text array could not be made");
                    return std::nullopt;
                }
                env->SetObjectArrayElement(array, static_cast<jsize>(k), element);
                // The array holds its own reference to the element, so the local one can go at
                // once.
                env->DeleteLocalRef(element);
                if (env->ExceptionCheck()) {
                    Log::Warning("Java call " + method + " skipped: " + TakeException(env));
                    return std::nullopt;
                }
            }
            values[i].l = array;
        }
    }

    // Stays empty for a void method and for a null String as well, so an empty result alone does
    // not mean the call failed.
    std::optional<std::string> result;
    switch (m.result) {
        case Result::Void:
            env->CallVoidMethodA(activity_, m.id, values.data());
            break;
        case Result::String: {
            auto s = static_cast<jstring>(env->CallObjectMethodA(activity_, m.id, values.data()));
            if (!env->ExceptionCheck() && s) result = ReadJavaString(env, s);
            break;
        }
        case Result::Int: {
            jint n = env->CallIntMethodA(activity_, m.id, values.data());
            if (!env->ExceptionCheck()) result = std::to_string(n);
            break;
        }
        case Result::Boolean: {
            jboolean z = env->CallBooleanMethodA(activity_, m.id, values.data());
            if (!env->ExceptionCheck()) result = z ? "true" : "false";
            break;
        }
        // Find pairs Missing with a null id, so the check above has already returned in that case.
        case Result::Missing:
            break;
    }
    // The value returned by a call that threw is meaningless, which is why the cases above leave
    // the result empty and the exception is reported here once.
    if (env->ExceptionCheck()) {
        Log::Warning("Java method " + method + argSig + " threw " + TakeException(env));
        return std::nullopt;
    }
    return result;
}

// ---- messages from Java ----

JavaMessages& JavaMessages::Instance() {
    static JavaMessages inbox;
    return inbox;
}

void JavaMessages::Post(Message m) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(m));
}

std::vector<JavaMessages::Message> JavaMessages::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Message> out;
    // Swapping keeps the lock short and hands over the messages in arrival order. Those posted
    // while the batch is being delivered wait for the next Pump.
    out.swap(messages_);
    return out;
}

void JniBridge::Pump(engine::Runtime& runtime) {
    for (JavaMessages::Message& m : JavaMessages::Instance().TakeAll())
        runtime.QueueMessage(std::move(m.objectName), std::move(m.handler), std::move(m.text));
}

namespace {
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring handler, jstring text) {
    // The texts are copied into C++ strings before returning, because the jstring arguments are
    // valid only during this call. A null argument arrives as empty text.
    JavaMessages::Instance().Post({ReadJavaString(env, objectName), ReadJavaString(env, handler), ReadJavaString(env, text)});
}
}  // namespace

bool RegisterMessageNative(JNIEnv* env, const char* className) {
    // FindClass uses the class loader of the calling Java code, so application classes are
    // normally found from JNI_OnLoad or a native method, but not from a thread attached by native
    // code.
    jclass cls = env->FindClass(className);
    if (!cls) {
        Log::Warning(std::string("Java class ") + className + " not found: " + TakeException(env));
        return false;
    }
    // The three strings and void return in this signature must match the parameters of SendMessage
    // after the env and class, as the function pointer itself carries no type.
    JNINativeMethod method{const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&SendMessage)};
    const bool ok = env->RegisterNatives(cls, &method, 1) == 0;
    if (!ok) Log::Warning(std::string("sendMessage of ") + className + " not bound: " + TakeException(env));
    env->DeleteLocalRef(cls);
    return ok;
}

}  // namespace android
