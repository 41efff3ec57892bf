"""The stand-in of the programme's services: a threading HTTP server (server),
its control channel (control), scripted behaviours (scripts, responses), the
SOAP layer (soap, policy) and one module per service (services)."""
