// One running editor per user: a second start hands its command line to the
// first and ends. Decided before the main window exists, so the second
// process loads no lexers, plug-ins or session and never runs the close
// sequence.
//
// Use, in the program's start:
//   TSingleInstance instance;
//   if (instance.TryHandOver(message)) return 0;   // before any Qt object
//   ... create the application object ...
//   instance.Listen();                              // first instance
//   instance.SetOnOtherInstance(callback);          // when the window exists
//   ...
//   instance.Stop();                                // before the application ends
//
// The socket ("palimpa.0.sock") and the lock file ("palimpa.0.lock") lie in
// $XDG_RUNTIME_DIR, else in a 0700 folder of our own, /tmp/palimpa.0-<uid>.
// The connect-or-listen decision is taken under the lock, so of two starts
// at once one listens and the other hands over; a socket left by a process
// that died is removed before listening. Every connection's peer must be this
// user; a message is limited (hand_over_message.h) and must arrive within
// the time-out. The header is Qt-free; the listener is a QLocalServer.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/window/hand_over_message.h"

namespace palimpa {

struct TSingleInstanceSetup {
  // The folder of the socket and the lock; empty: as described above.
  std::string Folder;
  // The uid of the process at the other end of a connected socket; nullopt
  // when unknown (the connection is refused). Null: the kernel's peer
  // credentials. Tests give a function of their own.
  std::function<std::optional<uid_t>(int ASocket)> PeerUid;
  // How long a connection may take to deliver its message, and how long a
  // second instance waits for the first one's answer.
  int TimeoutMs = 2000;
};

class TSingleInstance {
 public:
  explicit TSingleInstance(TSingleInstanceSetup ASetup = {});
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // True: a running instance took the message and answered; this process
  // must end at once. False: this process goes on as an instance of its own;
  // when no instance runs it holds the lock until Listen. Needs no Qt
  // application object. Call once.
  bool TryHandOver(const THandOverMessage& AMessage);

  // After TryHandOver gave false and once a QCoreApplication exists: starts
  // listening and releases the lock. False (and a line on stderr) when this
  // process cannot be the first instance (no usable folder, a running
  // instance that did not answer, a socket that cannot be made); the program
  // then simply runs without taking hand-overs.
  bool Listen();
  bool Listening() const;
  // Stops listening (the socket file goes) and drops the callback; call it
  // before the application object ends. The destructor does it too.
  void Stop();

  // Gets the messages of later starts, each in an event of its own (never
  // inside the socket's handler), in arrival order. Messages that arrived
  // before a callback was set are delivered when it is set.
  void SetOnOtherInstance(std::function<void(const THandOverMessage&)> ACallback);

  // The socket's path (empty when no folder was usable).
  const std::string& SocketPath() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};

}  // namespace palimpa
