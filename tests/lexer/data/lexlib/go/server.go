// Package server answers pings.
package server

import (
	"fmt"
	"net/http"
)

/* Version of the
   protocol. */
const Version = 0x1_0

type Handler struct {
	name  string
	count int64
}

// ServeHTTP writes a greeting.
func (h *Handler) ServeHTTP(w http.ResponseWriter, r *http.Request) {
	h.count++
	msg := fmt.Sprintf("hello %s #%d\n", h.name, h.count)
	if r.Method != http.MethodGet && len(msg) > 0 {
		w.WriteHeader(405)
		return
	}
	sep := '\n'
	raw := `raw "text"
over lines`
	fmt.Fprint(w, msg, sep, raw, 1.5e3, 3i)
}

func Start(ch chan<- error) {
	go func() { ch <- http.ListenAndServe(":8080", &Handler{name: "go"}) }()
}

type Config struct {
}

func Port(c Config) int {
	return 8080
}

func (h *Handler) Split(s string) (string, error) {
	return s, nil
}
