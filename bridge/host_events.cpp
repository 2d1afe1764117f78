// The host-callback queue: a mutex around a vector, swapped out whole by the
// frame so that host threads wait only for a push.
#include "bridge/host_events.h"

bool CHostEventQueue::Post(const HostEvent& e) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_.size() >= kMaxEvents) {
    ++dropped_;
    return false;
  }
  events_.push_back(e);
  return true;
}

std::vector<HostEvent> CHostEventQueue::Take() {
  std::vector<HostEvent> out;
  std::lock_guard<std::mutex> lock(mutex_);
  out.swap(events_);
  return out;
}

size_t CHostEventQueue::Dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

void CHostEventQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
  dropped_ = 0;
}

CHostEventQueue& HostEvents() {
  static CHostEventQueue queue;
  return queue;
}
