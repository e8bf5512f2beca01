#pragma once
#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Bridge.h"

namespace engine {
class Runtime;
}

namespace android {

// Java strings made and read as UTF-16 (NewString / GetStringChars). Modified UTF-8
// (NewStringUTF) would mangle characters outside the basic plane, and Android's checked
// JNI aborts on it. Null on failure, with the exception cleared.
jstring NewJavaString(JNIEnv* env, const std::string& utf8);
std::string ReadJavaString(JNIEnv* env, jstring s);

// The JNI signature of a call's arguments: "(Ljava/lang/String;I)" and so on.
std::string ArgumentSignature(const std::vector<engine::JavaArg>& args);

// An activity object on the Java side. Methods are found by name and by the JNI types of
// the arguments given; the result may be a String, an int or a boolean (handed back as
// text) or void. A missing method, a wrong signature or a Java exception is one log line
// and no result: the exception is cleared and the game goes on.
// Calls are made on the game's main thread, which the JVM knows (attached).
class JniActivity : public engine::JavaObject {
public:
    JniActivity(JavaVM* vm, jobject activity);
    ~JniActivity() override;
    JniActivity(const JniActivity&) = delete;
    JniActivity& operator=(const JniActivity&) = delete;

    std::optional<std::string> Call(const std::string& method, const std::vector<engine::JavaArg>& args) override;

private:
    enum class Result { Missing, Void, String, Int, Boolean };
    struct Method {
        jmethodID id = nullptr;
        Result result = Result::Missing;
    };
    Method Find(JNIEnv* env, const std::string& name, const std::string& argSig);
    JNIEnv* Env() const;

    JavaVM* vm_;
    jobject activity_ = nullptr;  // global references
    jclass class_ = nullptr;
    std::map<std::string, Method> methods_;  // by name + argument signature
};

// The Java bridge a host gives the runtime: the current activity, and the messages Java
// sent since the last frame.
class JniBridge : public engine::JavaBridge {
public:
    JniBridge(JavaVM* vm, jobject activity) : activity_(std::make_shared<JniActivity>(vm, activity)) {}
    std::shared_ptr<engine::JavaObject> CurrentActivity() override { return activity_; }

    // Hands what Java sent to the runtime's message channel, which delivers it to the
    // named object's handler table during the next frame. Main thread, before each frame.
    static void Pump(engine::Runtime& runtime);

private:
    std::shared_ptr<JniActivity> activity_;
};

// What Java sends to the game. Java calls in on its own threads (the SDK answers on the
// UI thread), so this is the one place that takes a lock; the game only sees the
// messages when the main thread pumps them. One per process, as there is one JVM.
class JavaMessages {
public:
    struct Message {
        std::string objectName, handler, text;
    };
    static JavaMessages& Instance();
    void Post(Message m);
    std::vector<Message> TakeAll();

private:
    std::mutex mutex_;
    std::vector<Message> messages_;
};

// Binds `static native void sendMessage(String objectName, String handler, String text)`
// of the given Java class to the inbox above. False (the exception cleared, one log line)
// when the class or its method is missing.
bool RegisterMessageNative(JNIEnv* env, const char* className);

}  // namespace android
